/*
 * Drives the main form as a user would and checks how files are listed, moved between List1 and
 * List2, and replaced when the pattern, folder or drive changes. Each test starts on a form loaded
 * over a few small folders, acts through the model's user calls, then reads the state, the
 * recorded row events or the dialogs. List1 holds what can still be chosen and List2 the
 * selection, kept in the order of choosing. The drive failure tests set an error first, then check
 * the messages and the drive gone back to.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct FileSourceTest : ::testing::Test, ModelFixture {
    RecordingObserver observer;
    void SetUp() override {
        fs.add("/home/user", {"A.TXT", "B.TXT", "C.TXT", "pic.jpg", "x.JPG"});
        fs.add("/home/user/sub", {"s1.txt"});
        fs.add("/media/card", {"card.txt"});
        model.maindisp_Load();
        // Attached after the load so that the load's own row events are not recorded and events[0]
        // belongs to the first transfer.
        model.set_observer(&observer);
    }
};

TEST_F(FileSourceTest, SingleTransfersFollowClickOrder) {
    pick({"C.TXT", "A.TXT", "B.TXT"});
    EXPECT_EQ(items(s().List2), (Names{"C.TXT", "A.TXT", "B.TXT"}));
    EXPECT_TRUE(s().List1.items.empty());
    // One moved name is one row appended and one removed.
    EXPECT_EQ(observer.events[0], "List2 +0,1");
    // C.TXT was the last of three rows, so row 2 leaves List1 after row 0 has been added to List2.
    EXPECT_EQ(observer.events[1], "List1 -2");
    model.user_chooses_item(ControlId::List2, 1);
    EXPECT_EQ(items(s().List2), (Names{"C.TXT", "B.TXT"}));
    EXPECT_EQ(items(s().List1), (Names{"A.TXT"}));
    EXPECT_EQ(s().Label1.caption, "読込ファイル数　1　個");
    EXPECT_EQ(s().Label2.caption, "選択ファイル数　2　個");
}

TEST_F(FileSourceTest, ChoosingNoRowMovesNothing) {
    model.user_chooses_item(ControlId::List1, -1);
    // With three files listed the rows are 0 to 2, so 3 is one past the end.
    model.user_chooses_item(ControlId::List1, 3);
    EXPECT_EQ(s().List1.items.size(), 3u);
    EXPECT_TRUE(s().List2.items.empty());
}

TEST_F(FileSourceTest, TransferAllAppendsInOrderAndFocusesBaseName) {
    pick({"B.TXT"});
    model.user_focuses(ControlId::Text6);
    model.user_clicks(ControlId::Command2);
    EXPECT_EQ(items(s().List2), (Names{"B.TXT", "A.TXT", "C.TXT"}));
    EXPECT_TRUE(s().List1.items.empty());
    EXPECT_EQ(s().focus, ControlId::Text2);
    EXPECT_EQ(s().Label1.caption, "読込ファイル数　0　個");
    EXPECT_EQ(s().Label2.caption, "選択ファイル数　3　個");
    model.user_clicks(ControlId::Command3);
    // The selection's order comes back, not the folder's A, B, C.
    EXPECT_EQ(items(s().List1), (Names{"B.TXT", "A.TXT", "C.TXT"}));
    // From an empty list it still rewrites the labels and moves the focus.
    model.user_focuses(ControlId::Text6);
    model.user_clicks(ControlId::Command3);
    EXPECT_EQ(s().focus, ControlId::Text2);
    EXPECT_EQ(s().Label2.caption, "選択ファイル数　0　個");
}

TEST_F(FileSourceTest, PatternChoiceRefillsAndEmptiesSelection) {
    pick({"A.TXT"});
    model.set_text(ControlId::Text3, "kept");
    model.user_chooses_pattern(2);  // *.JPG
    EXPECT_EQ(s().ext_pattern, "*.JPG");
    EXPECT_EQ(s().File1.pattern, "*.JPG");
    // The match ignores case: *.JPG also lists pic.jpg.
    EXPECT_EQ(items(s().List1), (Names{"pic.jpg", "x.JPG"}));
    EXPECT_TRUE(s().List2.items.empty());
    EXPECT_EQ(s().Text3.text, "kept");
    EXPECT_EQ(s().focus, ControlId::Text2);
}

TEST_F(FileSourceTest, CaseToggleChangesOnlyThePatternBox) {
    pick({"A.TXT"});
    model.user_clicks(ControlId::Command1);
    // The caption names the case the next click will give, so it reads upper case while the
    // patterns are lower case.
    EXPECT_EQ(s().Command1.caption, "大文字");
    EXPECT_EQ(s().Combo1.items.front(), "*.txt");
    EXPECT_EQ(s().Combo1.items.back(), "*.avi");
    EXPECT_EQ(s().Combo1.text, "*.txt");
    EXPECT_EQ(s().ext_pattern, "*.txt");
    // The file box keeps its pattern, so nothing is listed again and the transferred A.TXT stays
    // in List2.
    EXPECT_EQ(s().File1.pattern, "*.TXT");
    EXPECT_EQ(s().List1.items.size(), 2u);
    EXPECT_EQ(s().List2.items.size(), 1u);
    model.user_clicks(ControlId::Command1);
    EXPECT_EQ(s().Command1.caption, "小文字");
    EXPECT_EQ(s().ext_pattern, "*.TXT");
}

TEST_F(FileSourceTest, OpeningAFolderListsItAndDriveChangeLandsOnItsFolder) {
    // Moves off the loaded folder first, so that the later return to drive / can be told from a
    // fresh start in /home/user.
    model.user_opens_folder("/home/user/sub");
    EXPECT_EQ(s().Dir1.path, "/home/user/sub");
    EXPECT_EQ(s().File1.path, "/home/user/sub");
    EXPECT_EQ(items(s().List1), (Names{"s1.txt"}));
    model.user_chooses_drive({"/media/card", "card"});
    EXPECT_EQ(s().Dir1.path, "/media/card");
    EXPECT_EQ(items(s().List1), (Names{"card.txt"}));
    model.user_chooses_drive({"/", "/"});
    EXPECT_EQ(s().Dir1.path, "/home/user/sub");  // the folder kept for that drive
}

struct DriveFailure {
    int error;
    std::string message;
};

// GoogleTest finds this by argument lookup and prints it for a failing parameter instead of raw
// bytes.
void PrintTo(const DriveFailure& f, std::ostream* out) {
    *out << "error " << f.error;
}

class DriveChangeFails : public FileSourceTest,
                         public ::testing::WithParamInterface<DriveFailure> {};

TEST_P(DriveChangeFails, ReportsAndReturnsToTheDriveShownBefore) {
    drives.fail["/media/card"] = GetParam().error;
    pick({"A.TXT"});
    model.user_edits_text(ControlId::Text2, "name");
    model.user_edits_text(ControlId::Text6, "5");
    // Set last, because edits to Text2 and Text6 empty the preview.
    model.set_text(ControlId::Text3, "p");
    model.user_chooses_drive({"/media/card", "card"});
    EXPECT_EQ(dialogs.texts(), Names{GetParam().message});
    EXPECT_EQ(s().Drive1.drive.root, "/");
    EXPECT_EQ(s().Dir1.path, "/home/user");
    EXPECT_EQ(items(s().List1), (Names{"A.TXT", "B.TXT", "C.TXT"}));
    EXPECT_TRUE(s().List2.items.empty());
    for (const auto* box : {&s().Text1, &s().Text2, &s().Text3, &s().Text4, &s().Text6})
        EXPECT_EQ(box->text, "");
    EXPECT_EQ(s().base_name, "");
    EXPECT_EQ(s().start_no, "");
    EXPECT_EQ(drives.changes, (Names{"/media/card", "/"}));
}

INSTANTIATE_TEST_SUITE_P(Errors, DriveChangeFails,
                         ::testing::Values(DriveFailure{68, "error 68"},
                                           DriveFailure{70, "原因不明のエラーが発生しました"}),
                         [](const auto& info) {
                             return "error_" + std::to_string(info.param.error);
                         });

TEST_F(FileSourceTest, FailingBackDriveReportsTwiceAndStops) {
    drives.fail["/media/card"] = 68;
    // The way back fails as well; exactly two messages show that a failed return does not start
    // another.
    drives.fail["/"] = 71;
    model.user_chooses_drive({"/media/card", "card"});
    EXPECT_EQ(dialogs.texts(), (Names{"error 68", "原因不明のエラーが発生しました"}));
    EXPECT_EQ(s().Drive1.drive.root, "/");
}

TEST_F(FileSourceTest, UnlistableFolderListsEmpty) {
    // This folder was never added, so it cannot be listed; the list empties without a message.
    model.user_opens_folder("/home/user/gone");
    EXPECT_TRUE(s().List1.items.empty());
    EXPECT_EQ(s().Label1.caption, "読込ファイル数　0　個");
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace kronabel::testing
