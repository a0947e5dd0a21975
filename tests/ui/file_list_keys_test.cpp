/*
 * Drives the window's file lists as a user would, with keys, typed letters, presses and focus
 * changes, and checks which names end up chosen and where the cursor rests. Most of the behaviour
 * is told as data: a case holds files and step strings, one parameterized test plays the steps on
 * List1 through a small interpreter, then compares List2 and, where told, the cursor row. Steps
 * build on each other, because a chosen name leaves List1 and the rows below it move up. Separate
 * tests cover paging, the focus frame of an empty list and drop-downs after closing. Qt's keyboard
 * input interval is shared by the whole process, so the fixture sets it before each case and
 * resets it afterwards.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <map>
#include <optional>
#include <sstream>

#include "window_fixture.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

// One thing a user does to List1: a key of `kKeys` ("ctrl+End", "Space"),
// a typed letter ("a" or "A"), a pause longer than letters typed together
// ("pause"), a press on a row after the list was drawn again ("click 0"),
// or one that comes before it was ("click-now 0"), the focus leaving for
// the base name and coming back by Tab ("tab-back"), or arriving by a
// press on a row ("mouse-focus 1"), or the folder opened again ("reload").
struct ListCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Names files;
    std::vector<std::string> steps;
    // Compared in order as well as by content: names stand in the order they were chosen, so
    // choosing from the end upwards gives c, b, a.
    Names chosen;  // List2 afterwards
    // The row List1 shows its cursor on afterwards (-1: none), where told.
    std::optional<int> cursor = std::nullopt;
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// Arrow keys come from X11 with the keypad modifier, from a test without.
const std::map<std::string, Key> kKeys = {
    {"Space", {Qt::Key_Space, Qt::NoModifier}},
    {"Return", {Qt::Key_Return, Qt::NoModifier}},
    {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
    {"Home", {Qt::Key_Home, Qt::NoModifier}},
    {"End", {Qt::Key_End, Qt::NoModifier}},
    {"ctrl+End", {Qt::Key_End, Qt::ControlModifier}},
    {"PageDown", {Qt::Key_PageDown, Qt::NoModifier}},
    {"PageUp", {Qt::Key_PageUp, Qt::NoModifier}},
    {"ctrl+Up", {Qt::Key_Up, Qt::ControlModifier}},
    {"ctrl+Down", {Qt::Key_Down, Qt::ControlModifier}},
    {"ctrl+Left", {Qt::Key_Left, Qt::ControlModifier}},
    {"ctrl+Right", {Qt::Key_Right, Qt::ControlModifier}},
    {"Down", {Qt::Key_Down, Qt::NoModifier}},
    {"Left", {Qt::Key_Left, Qt::NoModifier}},
    {"Right", {Qt::Key_Right, Qt::NoModifier}},
    {"keypad+Up", {Qt::Key_Up, Qt::KeypadModifier}},
    {"shift+Down", {Qt::Key_Down, Qt::ShiftModifier}},
    {"alt+a", {Qt::Key_A, Qt::AltModifier}},
};

// GoogleTest finds this by the namespace of ListCase and prints the case's name when a test fails;
// without it the parameter would be shown as raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case gets a fresh window, from the fixture base, and a fresh pause flag. The leading colons
// in `::testing` are needed: inside kronabel::testing a bare `testing` would mean this project's
// own namespace.
struct FileListKeys : ::testing::TestWithParam<ListCase>, WindowFixture {
    // Letters typed one after another belong together however slow the
    // machine is; only a "pause" step parts them.
    void SetUp() override { QApplication::setKeyboardInputInterval(60000); }
    // A negative interval hands the setting back to the platform's default, so the long one does
    // not reach tests that run later in the same process.
    void TearDown() override { QApplication::setKeyboardInputInterval(-1); }

    // Plays one step on List1. The word is matched against the fixed step names and `kKeys` first,
    // and only then taken as a letter if it is one character long. Events are not processed after
    // a step, so a following "click-now" meets the list before it is drawn again.
    void perform(const std::string& step) {
        QListView* view = list(ControlId::List1);
        std::istringstream words(step);
        std::string what;
        int row = 0;
        // Steps without a number, such as "Space", leave `row` at its initial 0.
        words >> what >> row;
        if (what == "pause") {
            // Nothing waits here; the flag is kept until the next typed letter, even across keys
            // of `kKeys` in between.
            pause_ = true;
        } else if (what == "click" || what == "click-now") {
            if (what == "click") QCoreApplication::processEvents();  // drawn again
            // visualRect gives viewport coordinates, so the press goes to the viewport and not to
            // the view itself.
            const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        } else if (const auto key = kKeys.find(what); key != kKeys.end()) {
            QTest::keyClick(view, key->second.key, key->second.modifiers);
        } else if (what == "tab-back") {
            widget(ControlId::Text2)->setFocus(Qt::TabFocusReason);
            // Checked while the focus is away, since the Tab return below puts a cursor on the
            // first name and would hide one left behind.
            EXPECT_FALSE(view->currentIndex().isValid()) << "a cursor left behind";
            view->setFocus(Qt::TabFocusReason);
        } else if (what == "mouse-focus") {
            // The focus has to leave List1 first, or the press would not be what brings it. The
            // same press also chooses the row: "mouse-focus 1" on a, b, c puts b in List2.
            widget(ControlId::Text2)->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();  // drawn again
            const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(view->hasFocus());
        } else if (what == "reload") {
            // Goes up to the parent first, so that opening the test folder is a real change of
            // folder.
            app->model().user_opens_folder(std::filesystem::path(dir.path()).parent_path());
            app->model().user_opens_folder(dir.path());
        } else if (what.size() == 1) {
            // With an interval of 0 and a few milliseconds gone by, this letter starts a new
            // beginning. For a1, a2, b the steps "a", "pause", "a" go from a1 to a2.
            if (pause_) {
                // Longer than the interval that joins letters.
                QApplication::setKeyboardInputInterval(0);
                QTest::qWait(5);
            }
            const char letter = what[0];
            QTest::keyClick(view, letter,
                            std::isupper(static_cast<unsigned char>(letter)) ? Qt::ShiftModifier
                                                                             : Qt::NoModifier);
            // Restored after every letter, so the ones that follow join this one again unless
            // another "pause" comes.
            QApplication::setKeyboardInputInterval(60000);
            pause_ = false;
        } else {
            // FAIL returns from this function only; the test goes on with the remaining steps.
            FAIL() << "unknown step " << step;
        }
    }

  private:
    bool pause_ = false;
};

TEST_P(FileListKeys, ChooseWhatTheUserMeant) {
    open(GetParam().files);
    list(ControlId::List1)->setFocus();
    // Lets the list be drawn once before the first step, so that even a "click-now" at the start
    // finds it ready.
    QCoreApplication::processEvents();
    for (const auto& step : GetParam().steps) perform(step);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(ControlId::List2), GetParam().chosen);
    if (GetParam().cursor) {
        const QModelIndex current = list(ControlId::List1)->currentIndex();
        // An invalid index is turned into -1, the value a case uses to say that no cursor is
        // shown.
        EXPECT_EQ(current.isValid() ? current.row() : -1, *GetParam().cursor);
    }
}

// Rows in the steps count the names still in List1. In
// without_a_cursor_a_move_begins_at_the_first_name, "mouse-focus 6" takes g, then ctrl+Down lands
// on row 0 and Space takes a. Of b to f, row 4 is f, and PageUp with Space takes b. Of c, d, e,
// row 2 is e, and PageDown with Space takes c. Only d is left, with the cursor on row 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileListKeys,
    ::testing::Values(
        ListCase{"the_cursor_stays_on_the_list_when_its_last_name_is_chosen_away",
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
        ListCase{"a_further_letter_stays_on_a_name_that_still_fits",
                 {"cab.TXT", "cac.TXT", "cb.TXT"},
                 {"c", "a", "Space"},
                 {"cab.TXT"}},
        ListCase{"the_focus_arriving_puts_the_cursor_on_the_first_name",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"Space"},
                 {"a.TXT"}},
        ListCase{"typed_letters_find_names_in_either_case",
                 {"apple.TXT", "Banana.TXT", "cherry.TXT"},
                 {"b", "Space", "pause", "C", "Space"},
                 {"Banana.TXT", "cherry.TXT"}},
        ListCase{"ctrl_with_the_arrows_moves_the_cursor_one_name",
                 {"a.TXT", "b.TXT", "c.TXT", "d.TXT"},
                 {"ctrl+Down", "ctrl+Down", "ctrl+Right", "ctrl+Up", "Space", "ctrl+Left"},
                 {"c.TXT"},
                 1},
        ListCase{"the_cursor_stops_at_either_end",
                 {"a.TXT", "b.TXT"},
                 {"ctrl+Up", "Space", "ctrl+Down", "ctrl+Down"},
                 {"a.TXT"},
                 0},
        ListCase{"home_brings_the_cursor_to_the_first_name",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"ctrl+End", "Home", "Space"},
                 {"a.TXT"},
                 0},
        ListCase{"return_and_enter_choose_the_name_under_the_cursor",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"ctrl+Down", "Return", "Enter"},
                 {"b.TXT", "c.TXT"},
                 0},
        ListCase{"a_plain_arrow_chooses_the_first_name",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"Down", "Left", "keypad+Up"},
                 {"a.TXT", "b.TXT", "c.TXT"}},
        ListCase{"a_plain_arrow_chooses_a_lone_name", {"only.TXT"}, {"Right"}, {"only.TXT"}},
        ListCase{"shift_or_alt_chooses_nothing",
                 {"a.TXT", "b.TXT"},
                 {"shift+Down", "ctrl+Down", "alt+a", "shift+Down"},
                 {},
                 1},
        ListCase{"a_name_chosen_above_the_cursor_keeps_the_cursor_on_its_name",
                 {"a.TXT", "b.TXT", "c.TXT", "d.TXT"},
                 {"ctrl+Down", "ctrl+Down", "click 0", "Space"},
                 {"a.TXT", "c.TXT"},
                 1},
        ListCase{"a_name_chosen_below_the_cursor_leaves_it_where_it_is",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"ctrl+Down", "click 2"},
                 {"c.TXT"},
                 1},
        ListCase{"the_focus_coming_back_by_tab_puts_the_cursor_on_the_first_name",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"ctrl+End", "tab-back", "Space"},
                 {"a.TXT"},
                 0},
        ListCase{"the_focus_coming_by_a_press_brings_no_cursor",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"mouse-focus 1", "Space", "Return"},
                 {"b.TXT"},
                 -1},
        ListCase{"without_a_cursor_a_move_begins_at_the_first_name",
                 {"a.TXT", "b.TXT", "c.TXT", "d.TXT", "e.TXT", "f.TXT", "g.TXT"},
                 {"mouse-focus 6", "ctrl+Down", "Space", "mouse-focus 4", "PageUp", "Space",
                  "mouse-focus 2", "PageDown", "Space"},
                 {"g.TXT", "a.TXT", "f.TXT", "b.TXT", "e.TXT", "c.TXT"},
                 0},
        ListCase{"without_a_cursor_a_letter_finds_the_first_name_with_it",
                 {"a1.TXT", "a2.TXT", "b.TXT"},
                 {"mouse-focus 2", "a", "Space"},
                 {"b.TXT", "a1.TXT"},
                 0},
        ListCase{"a_folder_read_again_leaves_no_cursor",
                 {"a.TXT", "b.TXT", "c.TXT"},
                 {"ctrl+End", "reload", "Space"},
                 {},
                 -1}),
    [](const auto& info) { return std::string(info.param.name); });

// PageDown moves the cursor to the last name wholly in view, and the list
// scrolls by as many; PageUp comes back the same way, and both stop at
// the ends.
TEST(FileListPages, MoveTheCursorByTheNamesInView) {
    WindowFixture window;
    Names files;
    // Names run from n100 to n159, all with three digits, so text order equals number order. There
    // must be enough of them for two full pages, as the second PageDown is expected at 2 * page.
    for (int i = 0; i < 60; ++i) files.push_back("n" + std::to_string(100 + i) + ".TXT");
    window.open(files);
    QListView* view = window.list(ControlId::List1);
    view->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const auto cursor = [&] { return view->currentIndex().row(); };
    // Walks down from the row at the top edge while the next row's bottom still fits the viewport,
    // so a row cut off by the edge is not counted.
    const auto last_in_view = [&] {
        int row = view->indexAt(QPoint(1, 1)).row();
        while (row + 1 < 60 && view->visualRect(view->model()->index(row + 1, 0)).bottom() <=
                                   view->viewport()->rect().bottom())
            ++row;
        return row;
    };
    ASSERT_EQ(cursor(), 0);
    // Measured with the list at its top, so the row number found is also the number of rows one
    // PageDown moves.
    const int page = last_in_view();
    ASSERT_GT(page, 2);
    // Each key starts where the one before it ended. With a page of 20 the rows are 20, 40, 20, 0,
    // 0, 59, 59 and 39.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_PageDown, page}, {Qt::Key_PageDown, 2 * page},
                                             {Qt::Key_PageUp, page},   {Qt::Key_PageUp, 0},
                                             {Qt::Key_PageUp, 0},      {Qt::Key_End, 59},
                                             {Qt::Key_PageDown, 59},   {Qt::Key_PageUp, 59 - page}};
    for (const auto& [key, row] : steps) {
        QTest::keyClick(view, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(cursor(), row);
        EXPECT_LE(view->visualRect(view->currentIndex()).bottom(),
                  view->viewport()->rect().bottom());
        EXPECT_GE(view->visualRect(view->currentIndex()).top(), 0);
    }
    // Moving by pages and to the end must not choose anything.
    EXPECT_TRUE(window.shown(ControlId::List2).empty());
}

// An empty list shows the focus by a frame, drawn only while it has the
// focus; a list with names shows it by its cursor instead.
TEST(FileListFocus, AnEmptyListDrawsAFrameOnlyWhileFocused) {
    WindowFixture window;
    window.open({"a.TXT"});
    QListView* empty = window.list(ControlId::List2);
    QListView* full = window.list(ControlId::List1);
    // Compares the lines one pixel inside each of the four edges with the pixel at the centre. The
    // centre counts as background only because the list it is used on has no rows.
    const auto plain = [](QListView* view) {
        const QImage image = view->viewport()->grab().toImage();
        const QColor base = image.pixelColor(image.width() / 2, image.height() / 2);
        for (int x = 0; x < image.width(); ++x)
            for (const int y : {1, image.height() - 2})
                if (image.pixelColor(x, y) != base) return false;
        for (int y = 0; y < image.height(); ++y)
            for (const int x : {1, image.width() - 2})
                if (image.pixelColor(x, y) != base) return false;
        return true;
    };
    EXPECT_TRUE(plain(empty));
    // Reached by Tab, as the keyboard reaches it.
    for (int presses = 0; presses < 30 && QApplication::focusWidget() != empty; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The Tab loop gives up after 30 presses, so this tells whether the list was reached at all.
    ASSERT_EQ(QApplication::focusWidget(), empty);
    EXPECT_FALSE(plain(empty));
    full->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(plain(empty));
}

// A drop-down that was opened and closed keeps its choice but no current
// row in its list: only the control with the focus reports focus.
TEST(ClosedDropDowns, KeepNoCurrentRow) {
    WindowFixture window;
    window.open({"a.TXT"});
    for (const auto id : {ControlId::Combo1, ControlId::Drive1}) {
        auto* box = window.widget<QComboBox>(id);
        // The box's own index is its choice; the index of its view, checked below, is the current
        // row of the popup list. The first must survive opening and closing, the second must not.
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
