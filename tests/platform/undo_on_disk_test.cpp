// 元に戻す on real folders: a case-only run on a card's FAT put back, and a
// folder that another one replaced left alone.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/error_numbers.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct OnDisk {
    explicit OnDisk(const std::string& folder) : drives({{"/", "/"}}, folder) {
        model.maindisp_Load();
    }
    void run_all(const std::string& base) {
        model.user_clicks(ControlId::Command2);
        model.user_edits_text(ControlId::Text2, base);
        model.user_clicks(ControlId::Command4);
    }
    FakeDialogs dialogs;
    PosixFileSystem fs;
    PosixDrives drives;
    StandardErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    MainWindow model{Platform{dialogs, fs, drives, errors, pump, windows, help, screen}};
};

TEST(UndoOnDisk, ACaseOnlyRunOnFatIsPutBack) {
    if (const auto why = fat_unavailable(); !why.empty()) GTEST_SKIP() << why;
    FatMount fat;
    ASSERT_TRUE(fat.ok());
    fat.folder().write_all({"n01.txt", "x.txt"});
    OnDisk app(fat.folder().path());
    app.run_all("N");
    EXPECT_EQ(fat.folder().names(), (Names{"N01.TXT", "N02.TXT"}));
    EXPECT_TRUE(app.model.state().modosu.enabled);
    app.model.user_clicks(ControlId::modosu);
    EXPECT_EQ(fat.folder().names(), (Names{"n01.txt", "x.txt"}));
    EXPECT_EQ(fat.folder().read("n01.txt"), "content of n01.txt");
    EXPECT_EQ(fat.folder().read("x.txt"), "content of x.txt");
    EXPECT_FALSE(app.model.state().modosu.enabled);
}

TEST(UndoOnDisk, AFolderThatTookTheRunsPathIsLeftAlone) {
    TempFolder dir;
    const std::string folder = dir / "photos";
    std::filesystem::create_directory(folder);
    for (const auto* n : {"a.txt", "b.txt"}) std::ofstream(folder + "/" + n) << n;
    OnDisk app(folder);
    app.run_all("n");
    // The folder goes elsewhere; another with files of the new names takes
    // its path.
    std::filesystem::rename(folder, dir / "moved");
    std::filesystem::create_directory(folder);
    for (const auto* n : {"n01.TXT", "n02.TXT"}) std::ofstream(folder + "/" + n) << "other";
    app.dialogs.shown.clear();
    app.model.user_clicks(ControlId::modosu);
    EXPECT_EQ(app.dialogs.texts(), (Names{"変換を元に戻しますか ?", "パスが見つかりません。"}));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"n01.TXT", "n02.TXT"}));
}

}  // namespace
}  // namespace kronabel::testing
