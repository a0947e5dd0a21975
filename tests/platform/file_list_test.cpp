/*
 * Checks folder listings on real temporary folders and the sorted table of names and file
 * identities, ListedFiles, on made-up entries. The folder tests cover which entries count as
 * files, their natural order, names that are not UTF-8 and folders that cannot be listed. One test
 * follows a listing through to the renames: a name is renamed only if it still belongs to the file
 * that was listed under it. The ListedFiles tests then cover exact lookup, repeated names and the
 * place from which the next search starts.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include "platform/error_numbers.h"
#include "platform/folder_listing.h"
#include "platform/listed_files.h"
#include "platform/posix_file_system.h"
#include "support/temp_folder.h"

#include <set>

#include "core/natural_order.h"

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
    // For *.JPG the extension must match whole and at the end, in either case: x.jpeg,
    // tail.jpg.txt and jpg, which has no dot, all stay out.
    dir.write_all({"IMG_10.JPG", "IMG_9.JPG", "b.jpg", "A.Jpg", ".hidden.jpg", "x.jpeg", "a.html",
                   "p.htm", "noext", "jpg", "tail.jpg.txt"});
    // From here on each name matches *.JPG, so the kind of entry decides. A link counts as what it
    // leads to: link.jpg reaches a regular file and is listed, while the dangling link, the link
    // to a folder, the folder and the FIFO are not.
    std::filesystem::create_directory(dir / "folder.jpg");
    std::filesystem::create_symlink("b.jpg", dir / "link.jpg");
    std::filesystem::create_symlink("missing.jpg", dir / "dangling.jpg");
    std::filesystem::create_symlink("folder.jpg", dir / "dirlink.jpg");
    mkfifo((dir / "fifo.jpg").c_str(), 0600);
    // Letters compare without regard to case, so A.Jpg comes before b.jpg, and digits compare by
    // value, so 9 comes before 10.
    EXPECT_EQ(listed(dir.path(), "*.JPG"),
              (Names{"A.Jpg", "b.jpg", "IMG_9.JPG", "IMG_10.JPG", "link.jpg"}));
    EXPECT_EQ(listed(dir.path(), "*.jpg"), listed(dir.path(), "*.JPG"));
    EXPECT_EQ(listed(dir.path(), "*.HTM"), Names{"p.htm"});
    EXPECT_EQ(listed(dir.path(), "*.HTML"), Names{"a.html"});
    EXPECT_EQ(listed(dir.path(), "*.JPEG"), Names{"x.jpeg"});
}

TEST(FileList, KeepsNamesThatAreNotUtf8AsTheirBytes) {
    TempFolder dir;
    // A lone E9 byte followed by a dot is not valid UTF-8. The name must come back byte for byte,
    // or a later rename could not find the file.
    dir.write("caf\xE9.txt", "latin-1 name");
    EXPECT_EQ(listed(dir.path(), "*.TXT"), Names{"caf\xE9.txt"});
}

TEST(FileList, UnlistableFolderIsEmpty) {
    TempFolder dir;
    dir.write("x.txt", "");
    // Opening a FIFO for reading normally blocks until a writer comes, so a listing that opened it
    // that way would hang here.
    mkfifo((dir / "fifo").c_str(), 0600);  // never waited on
    for (const char* name : {"gone", "x.txt", "fifo"})
        EXPECT_TRUE(listed(dir / name, "*.TXT").empty()) << name;
}

TEST(FileList, ListsAFolderOf100000Files) {
    TempFolder dir;
    for (int i = 0; i < 100000; ++i)
        close(creat((dir / ("f" + std::to_string(i) + (i % 2 ? ".jpg" : ".txt"))).c_str(), 0600));
    // Odd numbers get .jpg, which makes 50000 matches. By value f3.jpg follows f1.jpg; in plain
    // byte order f10001.jpg would come second.
    const auto names = listed(dir.path(), "*.JPG");
    ASSERT_EQ(names.size(), 50000u);
    EXPECT_EQ(names.front(), "f1.jpg");
    EXPECT_EQ(names[1], "f3.jpg");
    EXPECT_EQ(names.back(), "f99999.jpg");
}

// Runs `work` on the processors of `cpus` only (empty: on every one this
// process may use), and on all of them again afterwards.
void on_processors(const std::vector<int>& cpus, const std::function<void()>& work) {
    // The mask is saved before it is narrowed. Threads started inside work inherit the narrowed
    // one, so they stay on the chosen processors too.
    cpu_set_t all, some;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&some);
    for (const int c : cpus)
        if (CPU_ISSET(c, &all)) CPU_SET(c, &some);
    // If none of the wanted processors is open to this process, the set is empty and the kernel
    // would refuse it; work then runs with the mask unchanged.
    if (!cpus.empty() && CPU_COUNT(&some) > 0) sched_setaffinity(0, sizeof some, &some);
    work();
    sched_setaffinity(0, sizeof all, &all);
}

// Many more files than one thread asks about, so that the listing's
// threads share them: each listed name keeps the identity of its own
// file. A file put in a listed name's place since is not renamed, every
// other one is, on one processor and on all of them.
TEST(FileList, EachListedNameKeepsItsOwnFilesIdentity) {
    for (const auto& cpus : {std::vector<int>{0}, std::vector<int>{}}) {
        SCOPED_TRACE(cpus.empty() ? "every processor" : "one processor");
        TempFolder dir;
        const int count = 5000;
        for (int i = 0; i < count; ++i)
            dir.write("IMG_" + std::to_string(i) + ".JPG",
                      std::string(static_cast<std::size_t>(i % 7), 'x'));
        dir.write("other.txt", "");
        PosixFileSystem fs;
        std::vector<NativePath> names;
        // The same fs object lists the files and later opens the renamer. The replacements are
        // made between the two steps, so identities read only at opening would miss them.
        on_processors(cpus, [&] { names = fs.list_files(dir.path(), "*.JPG"); });
        ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            ASSERT_TRUE(natural_less(names[i].native(), names[i + 1].native())) << names[i];
        // These are the first, a middle and the last name. IMG_0.JPG was empty to begin with (0 %
        // 7 is 0), so its size cannot give the replacement away; the other two held one byte.
        const std::set<std::string> replaced = {"IMG_0.JPG", "IMG_2500.JPG", "IMG_4999.JPG"};
        for (const auto& name : replaced) {
            std::filesystem::remove(dir / name);
            dir.write(name, "");  // a new file, in the size it may have had
        }
        const auto renamer = fs.open_for_renaming(with_trailing_separator(dir.path()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int error = renamer->rename(names[i], "n" + std::to_string(i));
            // A replaced file is reported as not found, and the renamer must still carry on with
            // the names after it.
            EXPECT_EQ(error, replaced.count(names[i].native()) ? kErrorFileNotFound : 0)
                << names[i];
        }
    }
}

TEST(ListedFiles, FindsEachNameItListsAndNoOther) {
    // Many of these differ only in case, leading zeros, a trailing space or full-width forms,
    // where a loose comparison would confuse them. The last, empty name is left out of files by
    // the loop below and is asked for later as an absent one.
    const std::vector<std::string> names = {
        "a1", "A1", "a01",        "a1 ",       "a10",          "a2",      "b",
        "B",  "ｂ", "写真１.jpg", "写真1.jpg", "写真１０.jpg", "caf\xE9", ""};
    std::vector<std::pair<std::string, FileIdentity>> files;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        files.push_back({names[i], FileIdentity{1, i + 1, 0, 0, 0}});
    const ListedFiles listed = ListedFiles::sorted(files);
    ASSERT_EQ(listed.size(), files.size());
    // Strictly less between neighbours means that no two of these near-equal names tie, which
    // leaves each a definite place.
    for (std::size_t i = 0; i + 1 < listed.size(); ++i)
        EXPECT_TRUE(natural_less(listed.name(i), listed.name(i + 1))) << listed.name(i);
    for (const auto& [name, identity] : files) {
        const FileIdentity* found = listed.find(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->inode, identity.inode) << name;
    }
    for (const char* absent : {"", "a", "a001", "a3", "c", "写真2.jpg", "zzz"})
        EXPECT_EQ(listed.find(absent), nullptr) << absent;
    // A name given again (a run that renamed two files in turn to it)
    // keeps the identity given last.
    files.push_back({"a2", FileIdentity{1, 99, 0, 0, 0}});
    // Here the new b goes in front, so the original entry, seventh in names and so with inode 7,
    // is the later one and wins. The a2 added at the end wins with 99 over its earlier 6.
    files.insert(files.begin(), {"b", FileIdentity{1, 98, 0, 0, 0}});
    const ListedFiles again = ListedFiles::sorted(files);
    EXPECT_EQ(again.size(), listed.size());
    EXPECT_EQ(again.find("a2")->inode, 99u);
    EXPECT_EQ(again.find("b")->inode, static_cast<std::uint64_t>(7));
}

TEST(ListedFiles, FindsNamesAskedInAnyOrderFromThePlaceAfterTheLastFound) {
    std::vector<std::pair<std::string, FileIdentity>> files;
    for (const char* name : {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG", "IMG_10.JPG", "IMG_11.JPG"})
        files.push_back({name, FileIdentity{1, files.size() + 1, 0, 0, 0}});
    const ListedFiles listed = ListedFiles::sorted(files);
    // Each question, the inode it finds (0: none), and where the next
    // one is looked for first.
    struct Ask {
        const char* name;
        std::uint64_t inode;
        std::size_t next;
    };
    // IMG_10.JPG sits at place 3, so finding it sets next to 4; IMG_3.JPG at place 2 is then found
    // behind that point and sets it to 3. A miss leaves next alone, as IMG_4.JPG does at 3 and
    // IMG_12.JPG at 5, past the last entry. img_3.jpg misses because names match by exact case.
    const Ask asks[] = {
        {"IMG_1.JPG", 1, 1}, {"IMG_2.JPG", 2, 2},  {"IMG_10.JPG", 4, 4}, {"IMG_3.JPG", 3, 3},
        {"IMG_4.JPG", 0, 3}, {"IMG_10.JPG", 4, 4}, {"IMG_11.JPG", 5, 5}, {"IMG_12.JPG", 0, 5},
        {"IMG_1.JPG", 1, 1}, {"IMG_2.JPG", 2, 2},  {"img_3.jpg", 0, 2},  {"IMG_3.JPG", 3, 3},
    };
    std::size_t next = 0;
    for (const Ask& ask : asks) {
        const FileIdentity* found = listed.find(ask.name, next);
        // Inodes in this table start at 1, so 0 is free to mean not found.
        EXPECT_EQ(found ? found->inode : 0, ask.inode) << ask.name;
        EXPECT_EQ(next, ask.next) << ask.name;
    }
}

TEST(FolderList, VisibleSubfoldersInNaturalOrder) {
    TempFolder dir;
    // .git is hidden and must be left out, as must the plain file written next; b9 before b10
    // shows the order by value.
    for (const auto* d : {"b10", "b9", ".git", "A"}) std::filesystem::create_directory(dir / d);
    dir.write("file", "");
    Names out;
    for (const auto& p : list_subfolders(dir.path())) out.push_back(p.native());
    EXPECT_EQ(out, (Names{"A", "b9", "b10"}));
}

}  // namespace
}  // namespace kronabel::testing
