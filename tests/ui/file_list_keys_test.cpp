#include <gtest/gtest.h>

#include <QComboBox>
#include <sstream>

#include "window_fixture.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

// One thing a user does to List1: a key ("ctrl+End", "Space", a typed
// letter "a" or "A"), a pause longer than letters typed together
// ("pause"), a press on a row after the list was drawn again ("click 0"),
// or one that comes before it was ("click-now 0").
struct ListCase {
    const char* name;
    Names files;
    std::vector<std::string> steps;
    Names chosen;  // List2 afterwards
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

struct FileListKeys : ::testing::TestWithParam<ListCase>, WindowFixture {
    // Letters typed one after another belong together however slow the
    // machine is; only a "pause" step parts them.
    void SetUp() override { QApplication::setKeyboardInputInterval(60000); }
    void TearDown() override { QApplication::setKeyboardInputInterval(-1); }

    void perform(const std::string& step) {
        QListView* view = list(ControlId::List1);
        std::istringstream words(step);
        std::string what;
        int row = 0;
        words >> what >> row;
        if (what == "pause") {
            pause_ = true;
        } else if (what == "click" || what == "click-now") {
            if (what == "click") QCoreApplication::processEvents();  // drawn again
            const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        } else if (what == "Space") {
            QTest::keyClick(view, Qt::Key_Space);
        } else if (what == "ctrl+End") {
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        } else if (what == "End") {
            QTest::keyClick(view, Qt::Key_End);
        } else if (what.size() == 1) {
            if (pause_) {
                // Longer than the interval that joins letters.
                QApplication::setKeyboardInputInterval(0);
                QTest::qWait(5);
            }
            const char letter = what[0];
            QTest::keyClick(view, letter,
                            std::isupper(static_cast<unsigned char>(letter)) ? Qt::ShiftModifier
                                                                             : Qt::NoModifier);
            QApplication::setKeyboardInputInterval(60000);
            pause_ = false;
        } else {
            FAIL() << "unknown step " << step;
        }
    }

  private:
    bool pause_ = false;
};

TEST_P(FileListKeys, ChooseWhatTheUserMeant) {
    open(GetParam().files);
    list(ControlId::List1)->setFocus();
    QCoreApplication::processEvents();
    for (const auto& step : GetParam().steps) perform(step);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List2), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileListKeys,
    ::testing::Values(ListCase{"the_cursor_stays_on_the_list_when_its_last_name_is_chosen_away",
                               {"a.TXT", "b.TXT", "c.TXT"},
                               {"ctrl+End", "Space", "Space", "Space"},
                               {"c.TXT", "b.TXT", "a.TXT"}},
                      ListCase{"End_then_space_chooses_the_last_name",
                               {"a.TXT", "b.TXT", "c.TXT"},
                               {"End", "Space"},
                               {"c.TXT"}},
                      ListCase{"a_press_before_the_list_is_drawn_again_chooses_nothing",
                               {"a.TXT", "b.TXT", "c.TXT"},
                               {"click-now 0", "click-now 0", "click 0"},
                               {"a.TXT", "b.TXT"}},
                      ListCase{"the_same_letter_again_steps_to_the_next_name_that_begins_with_it",
                               {"a1.TXT", "a2.TXT", "a3.TXT", "b.TXT"},
                               {"a", "a", "Space"},
                               {"a2.TXT"}},
                      ListCase{"the_same_letter_steps_round_to_the_first_name_again",
                               {"a1.TXT", "a2.TXT", "b.TXT"},
                               {"a", "a", "a", "Space"},
                               {"a1.TXT"}},
                      ListCase{"a_letter_after_a_pause_begins_anew_after_the_cursor",
                               {"a1.TXT", "a2.TXT", "b.TXT"},
                               {"a", "pause", "a", "Space"},
                               {"a2.TXT"}},
                      ListCase{"letters_typed_together_make_one_beginning",
                               {"cab.TXT", "cac.TXT", "cb.TXT"},
                               {"c", "a", "c", "Space"},
                               {"cac.TXT"}},
                      ListCase{"the_focus_arriving_puts_the_cursor_on_the_first_name",
                               {"a.TXT", "b.TXT", "c.TXT"},
                               {"Space"},
                               {"a.TXT"}},
                      ListCase{"typed_letters_find_names_in_either_case",
                               {"apple.TXT", "Banana.TXT", "cherry.TXT"},
                               {"b", "Space", "pause", "C", "Space"},
                               {"Banana.TXT", "cherry.TXT"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A drop-down that was opened and closed keeps its choice but no current
// row in its list: only the control with the focus reports focus.
TEST(ClosedDropDowns, KeepNoCurrentRow) {
    WindowFixture window;
    window.open({"a.TXT"});
    for (const auto id : {ControlId::Combo1, ControlId::Drive1}) {
        auto* box = window.widget<QComboBox>(id);
        const int chosen = box->currentIndex();
        box->showPopup();
        QCoreApplication::processEvents();
        box->hidePopup();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentIndex(), chosen) << static_cast<int>(id);
        EXPECT_FALSE(box->view()->currentIndex().isValid()) << static_cast<int>(id);
    }
}

}  // namespace
}  // namespace kronabel::testing
