// 元に戻す: the last run renamed back, last first, without replacing.
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct UndoTest : ::testing::Test, ModelFixture {
    void SetUp() override {
        fs.add("/home/user", {"a.txt", "b.txt", "c.txt"});
        model.maindisp_Load();
    }
    void run_all(const std::string& base) {
        model.user_clicks(ControlId::Command2);
        model.user_edits_text(ControlId::Text2, base);
        model.user_clicks(ControlId::Command4);
    }
    bool undo_enabled() const { return s().modosu.enabled; }
    Names on_disk() const { return fs.names("/home/user"); }
};

TEST_F(UndoTest, PutsACompletedRunBackAndListsTheFolderAgain) {
    EXPECT_FALSE(undo_enabled());
    model.user_clicks(ControlId::modosu);  // nothing to undo: not even a question
    EXPECT_TRUE(dialogs.shown.empty());
    run_all("n");
    EXPECT_EQ(on_disk(), (Names{"n01.TXT", "n02.TXT", "n03.TXT"}));
    EXPECT_TRUE(undo_enabled());
    dialogs.shown.clear();
    fs.renames.clear();
    // Each file put back is shown, and the window's events let run, after it.
    Names progress;
    pump.on_run = [&](int) { progress.push_back(s().Text1.text); };
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(progress, (Names{"c.txt ←　n03.TXT", "b.txt ←　n02.TXT", "a.txt ←　n01.TXT"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Message{"変換を元に戻しますか ?", "Kronabel", Buttons::YesNo,
                                         Icon::Question, Answer::No}));
    EXPECT_EQ(fs.renames, (std::vector<std::pair<std::string, std::string>>{
                              {"n03.TXT", "c.txt"}, {"n02.TXT", "b.txt"}, {"n01.TXT", "a.txt"}}));
    EXPECT_EQ(on_disk(), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(fs.folders["/home/user"]["a.txt"], "content of a.txt");
    EXPECT_FALSE(undo_enabled());
    EXPECT_EQ(items(s().List1), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_FALSE(s().Text1.visible);
    EXPECT_FALSE(model.running());
}

TEST_F(UndoTest, DeclinedChangesNothingAndStaysAvailable) {
    run_all("n");
    dialogs.answers = {Answer::No};
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(on_disk(), (Names{"n01.TXT", "n02.TXT", "n03.TXT"}));
    EXPECT_TRUE(undo_enabled());
}

// A run whose first rename failed renamed nothing: there is nothing to
// undo, and the run before it can no longer be undone either.
TEST_F(UndoTest, ARunThatRenamedNothingLeavesNothingToUndo) {
    run_all("n");
    EXPECT_TRUE(undo_enabled());
    model.user_opens_folder("/home/user");
    model.maindisp_Load();
    fs.fail_at[fs.rename_count + 1] = 70;
    run_all("m");
    EXPECT_FALSE(undo_enabled());
    dialogs.shown.clear();
    model.user_clicks(ControlId::modosu);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(on_disk(), (Names{"n01.TXT", "n02.TXT", "n03.TXT"}));
}

TEST_F(UndoTest, PutsBackWhatAStoppedRunRenamed) {
    fs.fail_at[3] = 58;  // the third file: its name is taken
    run_all("n");
    EXPECT_EQ(on_disk(), (Names{"c.txt", "n01.TXT", "n02.TXT"}));
    EXPECT_TRUE(undo_enabled());
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(on_disk(), (Names{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(UndoTest, AFileThatTookAnOldNameIsNeverReplaced) {
    run_all("n");
    fs.add("/home/user", {"b.txt"});  // another file took b.txt meanwhile
    dialogs.shown.clear();
    model.user_clicks(ControlId::modosu);
    // c.txt is back; b.txt is taken: the undo stops there with its message.
    EXPECT_EQ(dialogs.texts(), (Names{"変換を元に戻しますか ?", "error 58"}));
    EXPECT_EQ(on_disk(), (Names{"b.txt", "c.txt", "n01.TXT", "n02.TXT"}));
    EXPECT_EQ(fs.folders["/home/user"]["b.txt"], "content of b.txt");
    EXPECT_EQ(fs.folders["/home/user"]["n02.TXT"], "content of b.txt");
    EXPECT_FALSE(undo_enabled());
}

TEST_F(UndoTest, RenamesNothingInAFolderThatIsNoLongerTheRunsOne) {
    run_all("n");
    ++fs.generation["/home/user/"];  // another folder now has the path
    dialogs.shown.clear();
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(dialogs.texts(), (Names{"変換を元に戻しますか ?", "error 76"}));
    EXPECT_EQ(on_disk(), (Names{"n01.TXT", "n02.TXT", "n03.TXT"}));
}

TEST_F(UndoTest, OnlyTheLastRunThatRenamedCanBeUndone) {
    run_all("n");
    fs.add("/home/user", {"d.txt"});
    model.user_chooses_pattern(0);  // listed again: d.txt n01.TXT n02.TXT n03.TXT
    model.user_clicks(ControlId::Command2);
    model.user_edits_text(ControlId::Text2, "m");
    dialogs.answers = {Answer::No};  // declined: the run before stays undoable
    model.user_clicks(ControlId::Command4);
    EXPECT_TRUE(undo_enabled());
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(on_disk(), (Names{"m01.TXT", "m02.TXT", "m03.TXT", "m04.TXT"}));
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(on_disk(), (Names{"d.txt", "n01.TXT", "n02.TXT", "n03.TXT"}));
    EXPECT_FALSE(undo_enabled());
}

}  // namespace
}  // namespace kronabel::testing
