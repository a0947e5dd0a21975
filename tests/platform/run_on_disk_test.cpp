// Whole runs of the window model on real folders with the real rename.
#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct RunOnDiskTest : ::testing::Test {
    TempFolder dir;
    FakeDialogs dialogs;
    PosixFileSystem fs;
    std::unique_ptr<PosixDrives> drives;
    StandardErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    std::unique_ptr<MainWindow> model;

    void start(const Names& files) {
        dir.write_all(files);
        drives = std::make_unique<PosixDrives>(std::vector<Drive>{{"/", "/"}}, dir.path());
        model = std::make_unique<MainWindow>(
            Platform{dialogs, fs, *drives, errors, pump, windows, help, screen});
        model->maindisp_Load();
    }
    const MainWindowState& s() const { return model->state(); }
    void pick(const Names& names) {
        for (const auto& n : names) {
            const auto& items = s().List1.items;
            const auto it = std::find_if(items.begin(), items.end(),
                                         [&](const NativePath& p) { return p.native() == n; });
            model->user_chooses_item(ControlId::List1, static_cast<int>(it - items.begin()));
        }
    }
    void run(const std::string& base) {
        model->user_edits_text(ControlId::Text2, base);
        model->user_clicks(ControlId::Command4);
    }
};

TEST_F(RunOnDiskTest, NumericRunRenamesInClickOrderKeepingContents) {
    start({"IMG_10.TXT", "IMG_9.TXT", "IMG_8.TXT"});
    EXPECT_EQ(ModelFixture::items(s().List1), (Names{"IMG_8.TXT", "IMG_9.TXT", "IMG_10.TXT"}));
    pick({"IMG_10.TXT", "IMG_8.TXT", "IMG_9.TXT"});
    run("photo");
    EXPECT_EQ(dir.read("photo01.TXT"), "content of IMG_10.TXT");
    EXPECT_EQ(dir.read("photo02.TXT"), "content of IMG_8.TXT");
    EXPECT_EQ(dir.read("photo03.TXT"), "content of IMG_9.TXT");
    EXPECT_EQ(dir.names().size(), 3u);
    EXPECT_TRUE(s().List2.items.empty());
}

TEST_F(RunOnDiskTest, AlphabeticRunRenamesNamesThatAreNotUtf8) {
    start({"caf\xE9.TXT", "b.txt"});
    EXPECT_EQ(s().List1.items[1].native(), "caf\xE9.TXT");
    model->user_clicks(ControlId::Command2);
    model->user_chooses_option(ControlId::Option2);
    run("");
    EXPECT_EQ(dir.read("aaa.TXT"), "content of b.txt");
    EXPECT_EQ(dir.read("aab.TXT"), "content of caf\xE9.TXT");
}

TEST_F(RunOnDiskTest, ATakenNameFailsThereAndEveryFileKeepsItsContent) {
    // n02.TXT is held by a file outside the selection.
    start({"a.txt", "b.txt", "c.txt", "n02.TXT"});
    const auto before = content_set(dir.contents());
    pick({"a.txt", "b.txt", "c.txt"});
    run("n");
    EXPECT_EQ(dialogs.shown.back().text, "既に同じ名前のファイルが存在します。");
    EXPECT_EQ(dir.names(), (Names{"b.txt", "c.txt", "n01.TXT", "n02.TXT"}));
    EXPECT_EQ(dir.read("n02.TXT"), "content of n02.TXT");
    EXPECT_EQ(content_set(dir.contents()), before);
}

TEST_F(RunOnDiskTest, ATargetHeldByASelectedFileNotYetRenamedFails) {
    start({"1.txt", "2.txt", "x02.TXT"});
    const auto before = content_set(dir.contents());
    model->user_clicks(ControlId::Command2);
    run("x");
    EXPECT_EQ(dir.names(), (Names{"2.txt", "x01.TXT", "x02.TXT"}));
    EXPECT_EQ(content_set(dir.contents()), before);
}

TEST_F(RunOnDiskTest, ANameEqualToItsNewNameIsLeftAsItIs) {
    start({"p01.TXT", "z.txt"});
    model->user_clicks(ControlId::Command2);
    run("p");
    EXPECT_EQ(dialogs.shown.back().title, "変換終了");
    EXPECT_EQ(dir.names(), (Names{"p01.TXT", "p02.TXT"}));
    EXPECT_EQ(dir.read("p01.TXT"), "content of p01.TXT");
}

TEST_F(RunOnDiskTest, AFileRemovedAfterListingFailsWithNotFound) {
    start({"a.txt", "b.txt"});
    model->user_clicks(ControlId::Command2);
    std::filesystem::remove(dir / "b.txt");
    run("n");
    EXPECT_EQ(dialogs.shown.back().text, "ファイルが見つかりません。");
    EXPECT_EQ(dir.names(), Names{"n01.TXT"});
}

TEST_F(RunOnDiskTest, TheFolderRemovedDuringARunEndsIt) {
    start({"a.txt", "b.txt", "c.txt"});
    model->user_clicks(ControlId::Command2);
    pump.on_run = [&](int) {
        for (const auto& n : dir.names()) std::filesystem::remove(dir / n);
        std::filesystem::remove(dir.path());
    };
    run("n");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown.back().text, "ファイルが見つかりません。");
    EXPECT_TRUE(s().List2.items.empty());
    EXPECT_FALSE(model->running());
}

}  // namespace
}  // namespace kronabel::testing
