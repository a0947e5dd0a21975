/*
 * Checks which entries of a real folder are listed and in what order. Each test fills a temporary
 * folder, lists it and compares the names as raw bytes. Runs of digits are ordered by their value
 * and letters without regard to case, and a folder that cannot be read gives an empty list instead
 * of an error.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/posix_file_system.h"
#include "support/temp_folder.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

Names listed(const std::string& folder, const std::string& pattern) {
    Names out;
    for (const auto& p : PosixFileSystem().list_files(folder, pattern)) out.push_back(p.native());
    return out;
}

TEST(FileList, RegularVisibleMatchingFilesInNaturalOrder) {
    TempFolder dir;
    dir.write_all({"IMG_10.JPG", "IMG_9.JPG", "b.jpg", "A.Jpg", ".hidden.jpg", "x.jpeg", "a.html",
                   "p.htm", "noext", "jpg", "tail.jpg.txt"});
    std::filesystem::create_directory(dir / "folder.jpg");
    std::filesystem::create_symlink("b.jpg", dir / "link.jpg");
    std::filesystem::create_symlink("missing.jpg", dir / "dangling.jpg");
    std::filesystem::create_symlink("folder.jpg", dir / "dirlink.jpg");
    mkfifo((dir / "fifo.jpg").c_str(), 0600);
    EXPECT_EQ(listed(dir.path(), "*.JPG"),
              (Names{"A.Jpg", "b.jpg", "IMG_9.JPG", "IMG_10.JPG", "link.jpg"}));
    EXPECT_EQ(listed(dir.path(), "*.jpg"), listed(dir.path(), "*.JPG"));
    EXPECT_EQ(listed(dir.path(), "*.HTM"), Names{"p.htm"});
    EXPECT_EQ(listed(dir.path(), "*.HTML"), Names{"a.html"});
    EXPECT_EQ(listed(dir.path(), "*.JPEG"), Names{"x.jpeg"});
}

// A lone E9 byte is not valid UTF-8. Replacing or dropping it would give a name that no longer
// finds the file.
TEST(FileList, KeepsNamesThatAreNotUtf8AsTheirBytes) {
    TempFolder dir;
    dir.write("caf\xE9.txt", "latin-1 name");
    EXPECT_EQ(listed(dir.path(), "*.TXT"), Names{"caf\xE9.txt"});
}

TEST(FileList, UnlistableFolderIsEmpty) {
    TempFolder dir;
    EXPECT_TRUE(listed(dir / "gone", "*.TXT").empty());
    EXPECT_TRUE(listed(dir / "x.txt", "*.TXT").empty());
}

TEST(FileList, ListsAFolderOf100000Files) {
    TempFolder dir;
    // Odd numbers get .jpg, which makes 50000 matches. Ordered by value, f3.jpg follows f1.jpg; in
    // plain byte order f10001.jpg would come second.
    for (int i = 0; i < 100000; ++i)
        close(creat((dir / ("f" + std::to_string(i) + (i % 2 ? ".jpg" : ".txt"))).c_str(), 0600));
    const auto names = listed(dir.path(), "*.JPG");
    ASSERT_EQ(names.size(), 50000u);
    EXPECT_EQ(names.front(), "f1.jpg");
    EXPECT_EQ(names[1], "f3.jpg");
    EXPECT_EQ(names.back(), "f99999.jpg");
}

// The hidden .git and the plain file are left out, and b9 comes before b10 because 9 is less than
// 10.
TEST(FolderList, VisibleSubfoldersInNaturalOrder) {
    TempFolder dir;
    for (const auto* d : {"b10", "b9", ".git", "A"}) std::filesystem::create_directory(dir / d);
    dir.write("file", "");
    Names out;
    for (const auto& p : list_subfolders(dir.path())) out.push_back(p.native());
    EXPECT_EQ(out, (Names{"A", "b9", "b10"}));
}

}  // namespace
}  // namespace kronabel::testing
