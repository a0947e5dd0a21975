/*
 * Checks how a run ends when one of its renames fails. The fixture fills the fake file system with
 * five files, selects them and sets a base name, so a test only has to arrange the failure and
 * click Command4. The failure is either an error planted in fs.fail_at or comes from the folder
 * itself: a name still held, a file gone, the folder gone. Between them the tests check the
 * message, the renames done before the stop, the emptied window and the settings that outlast it.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct RunFailureTest : ::testing::Test, ModelFixture {
    void SetUp() override {
        fs.add("/home/user", {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
        // Loading lists the folder and Command2 selects from that list, so the files have to be in
        // place first.
        model.maindisp_Load();
        model.user_clicks(ControlId::Command2);
        model.user_edits_text(ControlId::Text2, "n");
        model.user_edits_text(ControlId::Text6, "1");  // the run reset empties it too
    }
    void expect_reset() {
        for (const auto* box : {&s().Text1, &s().Text2, &s().Text3, &s().Text4, &s().Text6})
            EXPECT_EQ(box->text, "");
        EXPECT_FALSE(s().Text1.visible);
        EXPECT_TRUE(s().List1.items.empty());
        EXPECT_TRUE(s().List2.items.empty());
        EXPECT_EQ(s().Label2.caption, "選択ファイル数　0　個");
        EXPECT_FALSE(model.running());
    }
};

struct Failure {
    bool letters;
    int at;  // 1-based file
    Names after;
};

void PrintTo(const Failure& f, std::ostream* out) {
    *out << (f.letters ? "letters" : "numbers") << ", fails at file " << f.at;
}

// RunFailureTest already derives from ::testing::Test. TestWithParam would bring in that base a
// second time, so only the parameter interface is added.
class FailingRename : public RunFailureTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingRename, EndsTheRunThereWithTheRunReset) {
    if (GetParam().letters) model.user_chooses_option(ControlId::Option2);
    fs.fail_at[GetParam().at] = 61;
    struct Seen {
        std::size_t selected;
        std::string preview, progress;
    } seen{};
    // The reset empties the lists and boxes, so their state has to be caught while the message is
    // up. Five files still selected at that moment show that the message comes before the reset.
    dialogs.on_show = [&](const Message& m) {
        if (m.text == "error 61") seen = {s().List2.items.size(), s().Text3.text, s().Text1.text};
    };
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back(), Message{"error 61"});
    EXPECT_EQ(seen.selected, 5u);
    EXPECT_FALSE(seen.preview.empty());
    EXPECT_EQ(fs.names("/home/user"), GetParam().after);
    expect_reset();
    dialogs.shown.clear();
    // A second click with no new selection must stop at the complaint about it, which shows that
    // the model holds no files from the failed run.
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.texts(), Names{"ファイルが選択されていません。"});
}

// A failure at file 3 leaves two files renamed: a.txt and b.txt become n01.TXT and n02.TXT, or
// naaa.TXT and naab.TXT with letters. A failure at file 1 leaves the folder as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingRename,
    ::testing::Values(Failure{false, 1, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
                      Failure{false, 3, {"c.txt", "d.txt", "e.txt", "n01.TXT", "n02.TXT"}},
                      Failure{true, 1, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
                      Failure{true, 3, {"c.txt", "d.txt", "e.txt", "naaa.TXT", "naab.TXT"}}),
    [](const auto& info) {
        return std::string(info.param.letters ? "letters" : "numbers") + "_fails_at_file_" +
               std::to_string(info.param.at);
    });

TEST_F(RunFailureTest, TargetHeldBySelectedFileNotYetRenamedFails) {
    fs.folders.clear();
    fs.add("/home/user", {"1.txt", "2.txt", "n02.TXT"});
    model.maindisp_Load();
    model.user_clicks(ControlId::Command2);  // 1.txt 2.txt n02.TXT
    model.user_edits_text(ControlId::Text2, "n");
    // 1.txt becomes n01.TXT, then 2.txt needs n02.TXT, which the third file still holds. That file
    // would only move away on its own turn, so the run stops with 58 and its content must be
    // untouched.
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back(), Message{"error 58"});
    EXPECT_EQ(fs.names("/home/user"), (Names{"2.txt", "n01.TXT", "n02.TXT"}));
    EXPECT_EQ(fs.folders["/home/user"]["n02.TXT"], "content of n02.TXT");
    expect_reset();
}

TEST_F(RunFailureTest, FileRemovedAfterListingFailsWithNotFound) {
    // Only the folder loses b.txt; the selection made in SetUp still has it. a.txt is renamed,
    // then b.txt fails.
    fs.folders["/home/user"].erase("b.txt");
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back(), Message{"error 53"});
    EXPECT_EQ(fs.renames.size(), 1u);
    expect_reset();
}

TEST_F(RunFailureTest, FolderGoneDuringTheRunEndsIt) {
    // The folder goes while the window's events run for the second time, after two renames, so the
    // third is the one that fails.
    pump.on_run = [&](int n) {
        if (n == 2) fs.folders.erase("/home/user");
    };
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back(), Message{"error 76"});
    EXPECT_EQ(fs.renames.size(), 2u);
    expect_reset();
}

// A case-only change whose old name was taken meanwhile leaves the file
// under a free visible name: the message says which.
TEST_F(RunFailureTest, AFileLeftUnderAFreeNameIsNamedInTheMessage) {
    fs.fail_at[2] = 58;
    fs.set_aside_at[2] = "b (1).txt";
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back(),
              Message{"error 58\r\n元の名前が使われていたため、ファイルは「b (1).txt」という名前で"
                      "残しました。"});
    expect_reset();
}

TEST_F(RunFailureTest, SettingsSurviveAFailure) {
    model.user_clicks(ControlId::keta_4);
    model.user_clicks(ControlId::Command1);
    fs.fail_at[2] = 70;
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(s().keta_fix, 4);
    EXPECT_EQ(s().lower_case, 1);
    EXPECT_EQ(s().ext_pattern, "*.txt");
    EXPECT_EQ(s().File1.path, "/home/user");
    EXPECT_TRUE(s().keta_4.checked);
}

}  // namespace
}  // namespace kronabel::testing
