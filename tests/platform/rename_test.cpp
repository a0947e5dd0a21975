#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/fat_names.h"
#include "platform/planned_renames.h"
#include "platform/posix_folder_renamer.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;
using Method = PosixFolderRenamer::Method;

// Builds a new renamer for each call, so nothing one attempt learned about the folder carries over
// to the next. The FAT test keeps a single renamer instead, because it asks for its method
// afterwards.
int rename_in(const TempFolder& dir, const std::string& from, const std::string& to) {
    return PosixFolderRenamer(dir.path() + "/").rename(from, to);
}

TEST(Rename, MovesTheFileUnderItsNewName) {
    TempFolder dir;
    dir.write("a.jpg", "A");
    EXPECT_EQ(rename_in(dir, "a.jpg", "photo001.JPG"), 0);
    EXPECT_EQ(dir.contents(), (std::map<std::string, std::string>{{"photo001.JPG", "A"}}));
}

TEST(Rename, NeverReplacesAnExistingFile) {
    TempFolder dir;
    dir.write("a.jpg", "A");
    dir.write("b.jpg", "B");
    // POSIX rename() does nothing yet reports success when both names are links to the same file,
    // so a bare call would return 0 here instead of 58.
    std::filesystem::create_hard_link(dir / "a.jpg", dir / "alias.jpg");
    const auto before = dir.contents();
    EXPECT_EQ(rename_in(dir, "a.jpg", "b.jpg"), 58);
    EXPECT_EQ(rename_in(dir, "a.jpg", "alias.jpg"), 58);  // a hard link is a file that exists
    EXPECT_EQ(rename_in(dir, "a.jpg", "A.JPG"), 0);       // only case differs, a distinct name
    EXPECT_EQ(rename_in(dir, "A.JPG", "a.jpg"), 0);
    // The two case changes undo each other, so the snapshot taken before the refused renames must
    // match again.
    EXPECT_EQ(dir.contents(), before);
}

TEST(Rename, IdenticalNameSucceedsAndChangesNothing) {
    TempFolder dir;
    dir.write("photo01.JPG", "A");
    EXPECT_EQ(rename_in(dir, "photo01.JPG", "photo01.JPG"), 0);
    EXPECT_EQ(dir.names(), Names{"photo01.JPG"});
    // Equal names are no shortcut to success: the file still has to exist.
    EXPECT_EQ(rename_in(dir, "gone.JPG", "gone.JPG"), 53);
}

TEST(Rename, ReportsMissingFilesAndFolders) {
    TempFolder dir;
    EXPECT_EQ(rename_in(dir, "missing.jpg", "x.jpg"), 53);
    EXPECT_EQ(PosixFolderRenamer(dir / "gone/").rename("a", "b"), 53);
    dir.write("a.jpg", "A");
    // 300 bytes is over the usual 255-byte limit for one name, which gives a different number from
    // a missing file, and the source stays.
    EXPECT_EQ(rename_in(dir, "a.jpg", std::string(300, 'n')), 52);
    EXPECT_EQ(dir.names(), Names{"a.jpg"});
}

TEST(Rename, NamesThatAreNotUtf8) {
    TempFolder dir;
    dir.write("caf\xE9.jpg", "C");
    EXPECT_EQ(rename_in(dir, "caf\xE9.jpg", "\xFF\xFE.jpg"), 0);
    EXPECT_EQ(dir.read("\xFF\xFE.jpg"), "C");
}

// The names a FAT card refuses, told before the card is asked.
TEST(FatNames, RefusedAreTheCharactersFatForbidsATrailingDotOrSpaceAndLength) {
    for (const char* name :
         {"a\"b", "a*b", "a/b", "a:b", "a<b", "a>b", "a?b", "a\\b", "a|b", "a\tb",
          "a\x1f"
          "b",
          "ab.", "ab ", ""})
        EXPECT_TRUE(fat_refuses(name)) << name;
    for (const char* name : {"a+b.TXT", "写真.JPG", "a b.txt", ".hidden", "a'b", "photo001.JPG"})
        EXPECT_FALSE(fat_refuses(name)) << name;
    EXPECT_FALSE(fat_refuses(std::string(255, 'a')));
    EXPECT_TRUE(fat_refuses(std::string(256, 'a')));
    // Characters, not bytes: 255 kanji of three bytes each fit.
    std::string kanji;
    for (int i = 0; i < 255; ++i) kanji += "写";
    EXPECT_FALSE(fat_refuses(kanji));
    // UTF-16 units: a character beyond the BMP takes two.
    std::string emoji(1, 'a');
    for (int i = 0; i < 127; ++i) emoji += "\xF0\x9F\x93\xB7";
    EXPECT_FALSE(fat_refuses(emoji));
    EXPECT_TRUE(fat_refuses(emoji + "b"));
}

TEST(Rename, FatFallsBackAndStillNeverReplaces) {
    if (const auto why = fat_unavailable(); !why.empty()) GTEST_SKIP() << why;
    FatMount fat;
    ASSERT_TRUE(fat.ok());
    const auto& dir = fat.folder();
    dir.write("a.jpg", "A");
    dir.write("b.jpg", "B");
    PosixFolderRenamer renamer(dir.path() + "/");
    EXPECT_EQ(renamer.rename("a.jpg", "B.JPG"), 58);  // B.JPG is b.jpg on FAT
    EXPECT_EQ(dir.read("a.jpg"), "A");
    EXPECT_EQ(dir.read("b.jpg"), "B");
    EXPECT_EQ(renamer.rename("a.jpg", "A.JPG"), 0);  // a case-only change of the file itself
    // Read only after a rename has succeeded, to show which way the renamer settled on for this
    // volume.
    EXPECT_EQ(renamer.method(), Method::Placeholder);
    EXPECT_EQ(dir.names(), (Names{"A.JPG", "b.jpg"}));
    EXPECT_EQ(renamer.rename("A.JPG", "photo001.JPG"), 0);
    EXPECT_EQ(dir.read("photo001.JPG"), "A");
    EXPECT_EQ(dir.read("b.jpg"), "B");
}

// A photo keeps its time through a rename over its placeholder and a
// change of case, though fusefat can give a file renamed over another
// name the time of the rename.
TEST(Rename, FatKeepsEachFilesTime) {
    if (const auto why = fat_unavailable(); !why.empty()) GTEST_SKIP() << why;
    FatMount fat;
    ASSERT_TRUE(fat.ok());
    const auto& dir = fat.folder();
    const timespec taken[2] = {{1577872800, 0}, {1577872800, 0}};  // 2020-01-01 10:00:00
    for (const auto* n : {"a.jpg", "b.jpg"}) {
        dir.write(n, n);
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / n).c_str(), taken, 0), 0);
    }
    PosixFolderRenamer renamer(dir.path() + "/");
    EXPECT_EQ(renamer.rename("a.jpg", "N01.JPG"), 0);
    EXPECT_EQ(renamer.rename("b.jpg", "B.JPG"), 0);
    EXPECT_EQ(renamer.method(), Method::Placeholder);
    for (const auto* n : {"N01.JPG", "B.JPG"}) {
        struct stat st {};
        ASSERT_EQ(lstat((dir / n).c_str(), &st), 0) << n;
        EXPECT_EQ(st.st_mtim.tv_sec, taken[1].tv_sec) << n;
    }
}

TEST(Rename, ReadOnlyFileSystemRefusesAndKeepsTheFile) {
    if (const auto why = tmpfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    TmpfsMount fs;
    ASSERT_TRUE(fs.ok());
    fs.folder().write("a.jpg", "A");
    // The file has to be written first, since nothing can be created once the mount is read-only.
    ASSERT_TRUE(fs.remount_read_only());
    EXPECT_EQ(rename_in(fs.folder(), "a.jpg", "b.jpg"), 70);
    EXPECT_EQ(fs.folder().contents(), (std::map<std::string, std::string>{{"a.jpg", "A"}}));
}

TEST(Rename, FullFileSystemLosesNothing) {
    if (const auto why = tmpfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    // The eight fill files ask for 64 KiB from a 16 KiB mount with four inodes, so space runs out
    // whichever limit is met first.
    TmpfsMount fs("size=16k,nr_inodes=4");
    ASSERT_TRUE(fs.ok());
    fs.folder().write("a.jpg", "A");
    // Fill the file system's blocks and inodes.
    for (int i = 0; i < 8; ++i)
        fs.folder().write("fill" + std::to_string(i), std::string(8192, 'x'));
    const int result = rename_in(fs.folder(), "a.jpg", std::string(200, 'n') + ".JPG");
    // Either outcome is accepted, because a rename may need no new space. What must hold is that
    // the content is found under the name that the result implies: the new one after 0, the old
    // one after 61.
    EXPECT_TRUE(result == 0 || result == 61) << result;
    EXPECT_EQ(fs.folder().read(result == 0 ? std::string(200, 'n') + ".JPG" : "a.jpg"), "A");
}

// The plans' renames are found in run order, out of order and after more
// plans; a rename planned again is held by its latest plan, and a place
// once found stays where it is.
TEST(PlannedRenames, FindsEachRenameInItsLatestPlan) {
    PlannedRenames planned;
    for (std::size_t k = 0; k < 3; ++k)
        planned.add("f" + std::to_string(k), "t" + std::to_string(k), {0, k});
    const auto* first = planned.find("f0", "t0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 0u);
    EXPECT_EQ(planned.find("f1", "t1")->index, 1u);
    EXPECT_EQ(planned.find("f0", "t0")->index, 0u);  // asked again, out of order
    EXPECT_EQ(planned.find("f2", "t2")->index, 2u);
    EXPECT_EQ(planned.find("f1", "t2"), nullptr);
    EXPECT_EQ(planned.find("f3", "t3"), nullptr);
    planned.add("f1", "t1", {1, 0});  // planned again
    for (std::size_t k = 0; k < 1000; ++k) planned.add("g" + std::to_string(k), "h", {2, k});
    EXPECT_EQ(first->plan, 0u);
    EXPECT_EQ(planned.find("f0", "t0"), first);
    const auto* again = planned.find("f1", "t1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->plan, 1u);
    EXPECT_EQ(planned.find("g0", "h")->index, 0u);
    EXPECT_EQ(planned.find("g1", "h")->index, 1u);
    EXPECT_EQ(planned.find("g999", "h")->index, 999u);
    EXPECT_EQ(planned.find("g1000", "h"), nullptr);
}

}  // namespace
}  // namespace kronabel::testing
