/*
 * Drives the main window's model through user actions and checks the state, dialogs and window
 * calls that result, with fakes in place of the platform. The fixture fills the fake folder before
 * it loads the model, because the load lists that folder, and each test starts from the loaded
 * state. Captions are compared as exact text, full-width spaces and digits included.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

struct MainWindowTest : ::testing::Test, ModelFixture {
    void SetUp() override {
        fs.add("/home/user", {"b.txt", "a.TXT", "photo.jpg"});
        model.maindisp_Load();
    }
};

// The start state the window's rules name: the upper-case patterns with
// "*.TXT" chosen, the current folder listed, the numeric pattern with the
// automatic width, the window's size, and the focus in the base name.
TEST_F(MainWindowTest, LoadSetsTheStartState) {
    EXPECT_EQ(s().Combo1.text, "*.TXT");
    EXPECT_EQ(s().Combo1.items.front(), "*.TXT");
    EXPECT_EQ(s().Command1.caption, "小文字");
    EXPECT_EQ(s().Label3.caption, "/home/user");
    // The pattern matches without regard to case, so *.TXT takes b.txt as well as a.TXT. The list
    // is sorted, not in the order the folder was filled.
    EXPECT_EQ(items(s().List1), (std::vector<std::string>{"a.TXT", "b.txt"}));
    EXPECT_TRUE(s().List2.items.empty());
    EXPECT_EQ(s().Label1.caption, "読込ファイル数　2　個");
    EXPECT_EQ(s().Label2.caption, "選択ファイル数　0　個");
    EXPECT_TRUE(s().Option1.value);
    EXPECT_TRUE(s().keta_auto.checked);
    EXPECT_EQ(s().Label8.caption, "桁数自動設定");
    EXPECT_EQ(s().window.width, 10370);
    EXPECT_EQ(s().window.height, 5680);
    EXPECT_EQ(s().focus, ControlId::Text2);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, StartFolderWithoutMatchesListsNothing) {
    fs.folders.clear();
    fs.add("/home/user", {"a.doc"});
    // The fixture's model has loaded already, so a second window over the same fakes shows what a
    // first load makes of this folder.
    MainWindow fresh{Platform{dialogs, fs, drives, errors, pump, windows, help, screen}};
    fresh.maindisp_Load();
    EXPECT_TRUE(fresh.state().List1.items.empty());
    EXPECT_EQ(fresh.state().Label1.caption, "読込ファイル数　0　個");
}

TEST_F(MainWindowTest, CentresInSinglePrecisionWithoutClamping) {
    EXPECT_FLOAT_EQ(s().window.left, (1280.0F * 15 - 10370) / 2);
    EXPECT_FLOAT_EQ(s().window.top, (1024.0F * 15 - 5680) / 2);
    screen.width = 9001;  // smaller than the window: a negative, fractional place
    screen.height = 3000;
    // Centres the window again on the changed screen: (9001 - 10370) / 2 = -684.5 and (3000 -
    // 5680) / 2 = -1340. Integer division or a clamp to zero would fail here.
    model.user_clicks(ControlId::maindisp);
    EXPECT_FLOAT_EQ(s().window.left, -684.5F);
    EXPECT_FLOAT_EQ(s().window.top, -1340.0F);
}

TEST_F(MainWindowTest, CloseClosesEachWindowOnceInOrder) {
    int nested_requests = 0;
    // Runs from inside the close of the main window, so this request re-enters the one still in
    // progress. It must be accepted without a second round of close calls.
    windows.on_close_main = [&] {
        ++nested_requests;
        EXPECT_TRUE(model.user_requests_close());  // the second pass does nothing
    };
    EXPECT_TRUE(model.user_requests_close());
    using C = std::pair<std::string, WindowId>;
    EXPECT_EQ(windows.calls, (std::vector<C>{{"close", WindowId::howto_use},
                                             {"close", WindowId::help_m},
                                             {"close", WindowId::maindisp}}));
    EXPECT_EQ(nested_requests, 1);
    model.user_clicks(ControlId::owari);  // closed: nothing more
    EXPECT_EQ(windows.calls.size(), 3u);
}

TEST_F(MainWindowTest, QuitCommandClosesLikeTheCloseBox) {
    model.user_clicks(ControlId::owari);
    ASSERT_EQ(windows.calls.size(), 3u);
    EXPECT_EQ(windows.calls.back().second, WindowId::maindisp);
    EXPECT_TRUE(model.closing());
}

TEST_F(MainWindowTest, HelpMenuOpensWindowsAndAsksForTheHelpFile) {
    model.user_clicks(ControlId::version);
    model.user_clicks(ControlId::how_to);
    model.user_clicks(ControlId::howtouse);
    using C = std::pair<std::string, WindowId>;
    EXPECT_EQ(windows.calls,
              (std::vector<C>{{"open", WindowId::help_m}, {"open", WindowId::howto_use}}));
    EXPECT_EQ(help.requests, std::vector<std::string>{"kronabel.hlp"});
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace kronabel::testing
