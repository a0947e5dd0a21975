// The rename journal and the next start's recovery, on real folders: what a
// killed run left (written the way the run writes it), journals that are
// not to be trusted, files that look alike but are not the same, and the
// identity of each listed file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/posix_file_system.h"
#include "platform/posix_folder_renamer.h"
#include "platform/rename_journal.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Contents = std::map<std::string, std::string>;
namespace fs = std::filesystem;

FileIdentity identity_of(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return FileIdentity::of(st);
}

std::size_t files_in(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void set_mtime(const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct Recovery : ::testing::Test {
    TempFolder journals;
    TempFolder folder;
    std::string dir() const { return folder.path() + "/"; }
    // Writes the journal of a run killed in the middle of a rename: the
    // records are the run's own, and the last rename never ends.
    void killed_run(const std::function<void(RenameJournal&)>& records) const {
        RenameJournal journal(journals.path());
        records(journal);
    }
};

// --- A journal kept because its folder was not there (the card was out)
// survives the runs made meanwhile in other folders, and puts the file
// right once the card is back.
TEST_F(Recovery, AJournalKeptWhileItsCardIsOutSurvivesRunsElsewhere) {
    const std::string card = folder / "card";
    fs::create_directory(card);
    const std::string dcim = card + "/DCIM/";
    fs::create_directory(dcim);
    std::ofstream(dcim + ".kronabel-7-1") << "the photo";
    killed_run([&](RenameJournal& j) {
        j.begin(RenameKind::CaseOnly, dcim, "img.jpg", "IMG.JPG", ".kronabel-7-1",
                identity_of(dcim + ".kronabel-7-1"));
    });
    fs::rename(card, folder / "card-out");
    EXPECT_EQ(recover_interrupted_renames(journals.path()), 0);
    EXPECT_EQ(files_in(journals.path()), 1u);
    // A run elsewhere that needs a journal of its own.
    TempFolder other;
    other.write("b.txt", "b");
    other.write("B.TXT", "another B");
    {
        PosixFolderRenamer renamer(other.path() + "/", {journals.path(), {}, nullptr, nullptr});
        EXPECT_EQ(renamer.rename("b.txt", "B.TXT"), 58);
    }
    EXPECT_EQ(files_in(journals.path()), 1u);
    fs::rename(folder / "card-out", card);
    EXPECT_EQ(recover_interrupted_renames(journals.path()), 1);
    Contents after;
    for (const auto& e : fs::directory_iterator(dcim))
        after[e.path().filename()] = (std::stringstream() << std::ifstream(e.path()).rdbuf()).str();
    EXPECT_EQ(after, (Contents{{"IMG.JPG", "the photo"}}));
    EXPECT_EQ(files_in(journals.path()), 0u);
}

// --- A journal that cannot be written refuses the step: nothing moves.
TEST(Journal, AStepThatCannotBeWrittenDownIsNotTaken) {
    TempFolder folder;
    folder.write("a.txt", "content of a");
    folder.write("A.TXT", "another A");
    const Contents before = folder.contents();
    // The case-only path writes down its temporary name first.
    {
        PosixFolderRenamer renamer(folder.path() + "/", {std::string(), {}, nullptr, nullptr});
        EXPECT_EQ(renamer.rename("a.txt", "A.TXT"), 70);
    }
    EXPECT_EQ(folder.contents(), before);
    if (!tmpfs_unavailable().empty()) return;
    TmpfsMount full("size=8k");
    ASSERT_TRUE(full.ok());
    std::ofstream(full.folder() / "filler") << std::string(64 * 1024, 'x');
    {
        PosixFolderRenamer renamer(folder.path() + "/",
                                   {full.folder().path(), {}, nullptr, nullptr});
        EXPECT_EQ(renamer.rename("a.txt", "A.TXT"), 61);
    }
    EXPECT_EQ(folder.contents(), before);
}

// --- What recovery finds in the folder decides what it does. A row: the
// files the killed run left, its records, and what must stand afterwards.
struct Left {
    const char* name;
    Contents files;
    std::function<void(RenameJournal&, const std::string& dir)> records;
    Contents after;
    bool settled = true;  // the journal is gone afterwards
    std::function<void(const std::string& dir)> prepare = {};
};

void PrintTo(const Left& c, std::ostream* out) {
    *out << c.name;
}

class Recovers : public Recovery, public ::testing::WithParamInterface<Left> {};

TEST_P(Recovers, PutsRightOnlyWhatItCanProve) {
    for (const auto& [name, content] : GetParam().files) folder.write(name, content);
    if (GetParam().prepare) GetParam().prepare(dir());
    killed_run([&](RenameJournal& j) { GetParam().records(j, dir()); });
    recover_interrupted_renames(journals.path());
    EXPECT_EQ(folder.contents(), GetParam().after);
    EXPECT_EQ(files_in(journals.path()), GetParam().settled ? 0u : 1u);
}

const std::time_t kLongAgo = std::time(nullptr) - 24 * 3600;

INSTANTIATE_TEST_SUITE_P(
    Cases, Recovers,
    ::testing::Values(
        Left{"our placeholder is removed",
             {{"a.txt", "photo"}, {"N01.TXT", ""}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::Placeholder, d, "a.txt", "N01.TXT", {},
                         identity_of(d + "a.txt"));
                 j.placeholder_intended("N01.TXT");
                 j.placeholder_made("N01.TXT", identity_of(d + "N01.TXT"));
             },
             {{"a.txt", "photo"}}},
        Left{"a placeholder killed before it was written down is removed",
             {{"a.txt", "photo"}, {"N01.TXT", ""}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::Placeholder, d, "a.txt", "N01.TXT", {},
                         identity_of(d + "a.txt"));
                 j.placeholder_intended("N01.TXT");
             },
             {{"a.txt", "photo"}}},
        Left{"the user's own empty file under the new name stays",
             {{"a.txt", "photo"}, {"N01.TXT", ""}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::Placeholder, d, "a.txt", "N01.TXT", {},
                         identity_of(d + "a.txt"));
                 j.placeholder_intended("N01.TXT");
             },
             {{"a.txt", "photo"}, {"N01.TXT", ""}},
             true,
             [](const std::string& d) { set_mtime(d + "N01.TXT", kLongAgo); }},
        Left{"an empty file that took the placeholder's place stays",
             {{"a.txt", "photo"}, {"N01.TXT", ""}, {"other", ""}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::Placeholder, d, "a.txt", "N01.TXT", {},
                         identity_of(d + "a.txt"));
                 j.placeholder_intended("N01.TXT");
                 // The placeholder made was another inode than the file now
                 // under its name, with the same time.
                 j.placeholder_made("N01.TXT", identity_of(d + "other"));
                 fs::remove(d + "other");
             },
             {{"a.txt", "photo"}, {"N01.TXT", ""}}},
        Left{"an empty photo renamed over its placeholder stays",
             {{"N01.TXT", ""}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::Placeholder, d, "a.txt", "N01.TXT", {}, FileIdentity{});
                 j.placeholder_intended("N01.TXT");
             },
             {{"N01.TXT", ""}}},
        Left{"a second link whose unlink never came goes",
             {{"a.txt", "photo"}},
             [](RenameJournal& j, const std::string& d) {
                 link((d + "a.txt").c_str(), (d + "N01.TXT").c_str());
                 j.begin(RenameKind::Link, d, "a.txt", "N01.TXT", {}, identity_of(d + "a.txt"));
                 j.link_intended("a.txt", "N01.TXT");
             },
             {{"N01.TXT", "photo"}}},
        Left{"another file that looks like a link of it stays",
             {{"a.txt", "photo"}, {"N01.TXT", "photo"}},
             [](RenameJournal& j, const std::string& d) {
                 // Same size and time, and each with a second link elsewhere.
                 set_mtime(d + "a.txt", kLongAgo);
                 set_mtime(d + "N01.TXT", kLongAgo);
                 link((d + "a.txt").c_str(), (d + "backup-a").c_str());
                 link((d + "N01.TXT").c_str(), (d + "backup-n").c_str());
                 j.begin(RenameKind::Link, d, "a.txt", "N01.TXT", {}, identity_of(d + "a.txt"));
                 j.link_intended("a.txt", "N01.TXT");
             },
             {{"a.txt", "photo"},
              {"N01.TXT", "photo"},
              {"backup-a", "photo"},
              {"backup-n", "photo"}}},
        Left{"a hidden second link of a case-only change goes",
             {{"a.txt", "photo"}, {"A.TXT", "another A"}},
             [](RenameJournal& j, const std::string& d) {
                 link((d + "a.txt").c_str(), (d + ".kronabel-9-1").c_str());
                 j.begin(RenameKind::CaseOnly, d, "a.txt", "A.TXT", ".kronabel-9-1",
                         identity_of(d + "a.txt"));
                 j.link_intended("a.txt", ".kronabel-9-1");
             },
             {{"a.txt", "photo"}, {"A.TXT", "another A"}}},
        Left{"a file under the temporary name goes on to its new name",
             {{".kronabel-9-1", "photo"}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::CaseOnly, d, "a.txt", "A.TXT", ".kronabel-9-1",
                         identity_of(d + ".kronabel-9-1"));
             },
             {{"A.TXT", "photo"}}},
        Left{"with both names taken the file goes to a free visible name",
             {{".kronabel-9-1", "photo"}, {"a.txt", "theirs"}, {"A.TXT", "another A"}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::CaseOnly, d, "a.txt", "A.TXT", ".kronabel-9-1",
                         identity_of(d + ".kronabel-9-1"));
             },
             {{"a (1).txt", "photo"}, {"a.txt", "theirs"}, {"A.TXT", "another A"}}},
        Left{"an empty photo under the temporary name is not taken for a placeholder",
             {{".kronabel-9-1", ""}},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::CaseOnly, d, "a.txt", "A.TXT", ".kronabel-9-1",
                         identity_of(d + ".kronabel-9-1"));
                 j.placeholder_intended(".kronabel-9-1");
             },
             {{"A.TXT", ""}}},
        Left{"a folder that holds none of the names is not the rename's",
             {},
             [](RenameJournal& j, const std::string& d) {
                 j.begin(RenameKind::CaseOnly, d, "a.txt", "A.TXT", ".kronabel-9-1",
                         FileIdentity{});
             },
             {},
             false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// --- A journal is input like any other: one that names a file outside its
// folder, names one file twice, is not a regular file of the user's, or is
// not a journal at all, is kept and never acted on.
std::string record(std::initializer_list<std::string> fields) {
    std::string out;
    for (const auto& f : fields) {
        out += f;
        out += '\0';
    }
    return out;
}

struct Untrusted {
    const char* name;
    // The journal's bytes, given the folder it names (with '/').
    std::function<std::string(const std::string& dir)> bytes;
    // Made instead of a plain file, when set: the journal's path.
    std::function<void(const std::string& path)> make = {};
};

void PrintTo(const Untrusted& c, std::ostream* out) {
    *out << c.name;
}

std::string begin_record(const std::string& kind, const std::string& dir, const std::string& from,
                         const std::string& to, const std::string& temp) {
    return record({"KRONABEL-JOURNAL-1"}) + record({"B", kind, dir, from, to, temp, "0", "0", "5",
                                                    "0", "0", std::to_string(std::time(nullptr))});
}

class UntrustedJournal : public Recovery, public ::testing::WithParamInterface<Untrusted> {};

TEST_P(UntrustedJournal, IsKeptAndNeverActedOn) {
    folder.write("a.txt", "photo");
    folder.write("N01.TXT", "");
    fs::create_directory(folder / "sub");
    folder.write(".kronabel-9-1", "hidden");
    const std::string path = journals / "journal-00000000000000000001-1";
    if (GetParam().make) {
        GetParam().make(path);
    } else {
        std::ofstream(path, std::ios::binary) << GetParam().bytes(dir());
    }
    const Contents before = folder.contents();
    // A journal that blocked the start would hold it here for good.
    alarm(10);
    recover_interrupted_renames(journals.path());
    alarm(0);
    EXPECT_EQ(folder.contents(), before);
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntrustedJournal,
    ::testing::Values(
        Untrusted{"a name with a parent folder",
                  [](const std::string& d) {
                      return begin_record("C", d, "a.txt", "../x", ".kronabel-9-1");
                  }},
        Untrusted{"a name in a subfolder",
                  [](const std::string& d) {
                      return begin_record("C", d, "sub/x", "A.TXT", ".kronabel-9-1");
                  }},
        Untrusted{
            "an absolute name",
            [](const std::string& d) { return begin_record("C", d, "a.txt", "A.TXT", "/tmp/x"); }},
        Untrusted{"a folder that is not absolute",
                  [](const std::string&) {
                      return begin_record("C", "relative/", "a.txt", "A.TXT", ".kronabel-9-1");
                  }},
        Untrusted{"a link from a name to itself",
                  [](const std::string& d) {
                      return begin_record("L", d, "a.txt", "N01.TXT", "") +
                             record({"K", "a.txt", "a.txt"});
                  }},
        Untrusted{"a placeholder under a name not the rename's",
                  [](const std::string& d) {
                      return begin_record("P", d, "N01.TXT", "b.txt", "") + record({"I", "a.txt"});
                  }},
        Untrusted{"not a journal",
                  [](const std::string&) { return std::string("just some text"); }},
        Untrusted{"a FIFO", nullptr, [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        Untrusted{"a link to a journal", nullptr,
                  [](const std::string& path) {
                      const std::string target = path + "-target";
                      std::ofstream(target, std::ios::binary)
                          << begin_record("C", "/", "a.txt", "A.TXT", ".kronabel-9-1");
                      symlink(target.c_str(), path.c_str());
                  }}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(Recovery, AJournalOfAnotherUserIsNotActedOn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    folder.write(".kronabel-9-1", "hidden");
    const std::string path = journals / "journal-00000000000000000001-1";
    std::ofstream(path, std::ios::binary)
        << begin_record("C", dir(), "a.txt", "A.TXT", ".kronabel-9-1");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    recover_interrupted_renames(journals.path());
    EXPECT_EQ(folder.contents(), (Contents{{".kronabel-9-1", "hidden"}}));
}

// --- The listed files, not only the listed folder: a card swapped in the
// reader has the same folder identity and other files under the same names.
TEST(ListedFiles, AFileThatIsNoLongerTheOneListedIsNotRenamed) {
    TempFolder folder;
    folder.write_all({"a.txt", "b.txt"});
    PosixFileSystem file_system;
    file_system.list_files(folder.path(), "*.TXT");
    // Another b.txt of the same size and time.
    const auto time = identity_of(folder / "b.txt").mtime_s;
    fs::remove(folder / "b.txt");
    folder.write("b.txt", "content of b.txt");
    set_mtime(folder / "b.txt", time);
    auto renamer = file_system.open_for_renaming(folder.path() + "/");
    EXPECT_EQ(renamer->rename("a.txt", "n1.txt"), 0);
    EXPECT_EQ(renamer->rename("b.txt", "n2.txt"), 53);
    EXPECT_EQ(renamer->rename("c.txt", "n3.txt"), 53);
    const std::string identity = renamer->identity();
    renamer.reset();
    // Undo: only the file as the run left it.
    fs::remove(folder / "n1.txt");
    folder.write("n1.txt", "another n1");
    EXPECT_EQ(
        file_system.reopen_for_renaming(folder.path() + "/", identity)->rename("n1.txt", "a.txt"),
        53);
    EXPECT_EQ(folder.contents(),
              (Contents{{"b.txt", "content of b.txt"}, {"n1.txt", "another n1"}}));
}

// --- A case-only change whose old name another program takes while the
// file is under its temporary name ends under a free visible name and says
// so; the journal ends only then.
TEST(CaseOnly, ThatCannotFinishEndsUnderAVisibleName) {
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    TempFolder folder, journals;
    folder.write("a.txt", "photo");
    folder.write("A.TXT", "another A");
    // The third call moves the file from its temporary name to the new one:
    // it waits, and meanwhile another program takes the old name.
    const std::string command =
        // LeakSanitizer cannot run under strace, and would end the driver
        // before its output is written.
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=renameat2 -e "
        "inject=renameat2:delay_enter=400000:when=3 " +
        std::string(RENAME_DRIVER) + " run " + journals.path() + " " + folder.path() +
        " a.txt A.TXT";
    FILE* driver = popen(command.c_str(), "r");
    ASSERT_NE(driver, nullptr);
    bool taken = false;
    for (int i = 0; i < 400 && !taken; ++i) {
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind(".kronabel-", 0) == 0) {
                folder.write("a.txt", "theirs");
                taken = true;
            }
        if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char out[256] = "";
    std::string said;
    while (fgets(out, sizeof out, driver)) said += out;
    pclose(driver);
    EXPECT_TRUE(taken);
    EXPECT_EQ(said.substr(0, said.find('\n')), "a.txt A.TXT 58");
    EXPECT_EQ(folder.contents(),
              (Contents{{"a (1).txt", "photo"}, {"a.txt", "theirs"}, {"A.TXT", "another A"}}));
    EXPECT_EQ(files_in(journals.path()), 0u);
}

}  // namespace
}  // namespace kronabel::testing
