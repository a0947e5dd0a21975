// 元に戻す on real folders: a case-only run on a card's FAT put back, and a
// folder that another one replaced left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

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

// 関連ファイルも同じ名前にする on a folder of the disk and on a card's exFAT:
// each photo's RAW file and sidecars take its new name with it, a file of
// another stem stays, and 元に戻す brings every one back.
TEST(UndoOnDisk, AShotsFilesAreRenamedWithTheirPhotoAndPutBackWithIt) {
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "exFAT" : "disk");
        std::unique_ptr<LoopMount> exfat;
        TempFolder plain;
        const TempFolder* dir = &plain;
        if (card) {
            if (const auto why = loop_unavailable(LoopKind::Exfat); !why.empty()) continue;
            exfat = std::make_unique<LoopMount>(LoopKind::Exfat);
            ASSERT_TRUE(exfat->ok());
            dir = &exfat->folder();
        }
        const Names before{"IMG_0000.JPG", "IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.JPG.xmp",
                           "IMG_0001.XMP", "IMG_0002.JPG", "IMG_0002.THM", "IMG_0003.CR2"};
        dir->write_all(before);
        OnDisk app(dir->path());
        app.model.user_chooses_pattern(2);  // *.JPG
        app.model.user_clicks(ControlId::kanren);
        // A photo of no companions first, then the third photo, then the
        // second.
        app.model.user_chooses_item(ControlId::List1, 0);
        app.model.user_chooses_item(ControlId::List1, 1);
        app.model.user_chooses_item(ControlId::List1, 0);
        app.model.user_edits_text(ControlId::Text2, "photo");
        app.model.user_clicks(ControlId::Command4);
        ASSERT_FALSE(app.dialogs.shown.empty());
        EXPECT_EQ(app.dialogs.shown.back().text, "変換が終了しました。");
        EXPECT_EQ(dir->names(),
                  (Names{"IMG_0003.CR2", "photo01.JPG", "photo02.JPG", "photo02.THM", "photo03.CR2",
                         "photo03.JPG", "photo03.JPG.xmp", "photo03.XMP"}));
        for (const auto& [now, was] : std::vector<std::pair<std::string, std::string>>{
                 {"photo01.JPG", "IMG_0000.JPG"},
                 {"photo02.THM", "IMG_0002.THM"},
                 {"photo03.CR2", "IMG_0001.CR2"},
                 {"photo03.JPG.xmp", "IMG_0001.JPG.xmp"},
                 {"photo03.XMP", "IMG_0001.XMP"}})
            EXPECT_EQ(dir->read(now), "content of " + was);
        app.model.user_clicks(ControlId::modosu);
        EXPECT_EQ(dir->names(), before);
        for (const auto& name : before) EXPECT_EQ(dir->read(name), "content of " + name);
    }
}

// A companion whose new name is taken stops the run before its photo
// moves: the shots before it renamed whole, it and the rest as they were.
TEST(UndoOnDisk, ACompanionWhoseNameIsTakenStopsTheRunBeforeItsPhoto) {
    TempFolder dir;
    dir.write_all({"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0002.JPG", "IMG_0002.CR2", "photo02.CR2",
                   "IMG_0003.JPG"});
    OnDisk app(dir.path());
    app.model.user_chooses_pattern(2);  // *.JPG
    app.model.user_clicks(ControlId::kanren);
    app.run_all("photo");
    EXPECT_EQ(app.dialogs.shown.back().text, "既に同じ名前のファイルが存在します。");
    EXPECT_EQ(dir.names(), (Names{"IMG_0002.CR2", "IMG_0002.JPG", "IMG_0003.JPG", "photo01.CR2",
                                  "photo01.JPG", "photo02.CR2"}));
    EXPECT_EQ(dir.read("photo02.CR2"), "content of photo02.CR2");
    // The details said so before the run.
    ASSERT_TRUE(app.dialogs.shown.front().details);
    app.model.user_clicks(ControlId::modosu);
    EXPECT_EQ(dir.names(), (Names{"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.CR2", "IMG_0002.JPG",
                                  "IMG_0003.JPG", "photo02.CR2"}));
}

}  // namespace
}  // namespace kronabel::testing
