// The rename journal and the next start's recovery, on real folders: what a
// killed run left (the plan written the way a run writes it, the folder as
// the kill left it), journals that are not to be trusted, files that look
// alike but are not the same, and the identity of each listed file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "platform/posix_file_system.h"
#include "platform/posix_folder_renamer.h"
#include "platform/posix_volume.h"
#include "platform/rename_journal.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Contents = std::map<std::string, std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;
namespace fs = std::filesystem;

struct stat stat_of(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

std::size_t files_in(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void set_mtime(const std::string& path, std::time_t when, long ns = 0) {
    const timespec times[2] = {{when, ns}, {when, ns}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

constexpr std::int64_t kMark = 700000000;  // an even second of 1992
const char* const kToken = "0123456789abcdef";
const std::string kTemp0 = std::string(".kronabel-") + kToken + "-0";

// A run's plan as the run writes it, of the files as they are in `dir` now.
RunPlan plan_of(const std::string& dir, const Pairs& pairs) {
    RunPlan plan{dir, "", kMark, kToken, false, {}, {}};
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    plan.volume = volume_of(fd);
    ::close(fd);
    for (const auto& [from, to] : pairs) {
        const struct stat st = stat_of(dir + from);
        PlannedRename r{from, to, FileIdentity::of(st), static_cast<std::uint64_t>(st.st_nlink)};
        r.file.inode = 0;
        plan.renames.push_back(r);
    }
    return plan;
}

void write_journal(const std::string& journals, const RunPlan& plan) {
    RenameJournal journal(journals);
    ASSERT_EQ(journal.write(plan), 0);
    journal.keep();
}

struct Recovery : ::testing::Test {
    TempFolder journals;
    TempFolder folder;
    std::string dir() const { return folder.path() + "/"; }
};

// --- A journal kept because its folder was not there (the card was out)
// survives the runs made meanwhile in other folders, and puts the file
// right once the card is back.
TEST_F(Recovery, AJournalKeptWhileItsCardIsOutSurvivesRunsElsewhere) {
    const std::string card = folder / "card";
    const std::string dcim = card + "/DCIM/";
    fs::create_directories(dcim);
    std::ofstream(dcim + "img.jpg") << "the photo";
    const RunPlan plan = plan_of(dcim, {{"img.jpg", "IMG.JPG"}});
    fs::rename(dcim + "img.jpg", dcim + kTemp0);
    write_journal(journals.path(), plan);
    fs::rename(card, folder / "card-out");
    EXPECT_TRUE(recover_interrupted_renames(journals.path()).empty());
    EXPECT_EQ(files_in(journals.path()), 1u);
    // A run elsewhere that needs a plan of its own.
    TempFolder other;
    other.write("b.txt", "b");
    {
        PosixFolderRenamer renamer(other.path() + "/", {journals.path(), {}, nullptr, nullptr});
        RenameJournal extra(journals.path());
        ASSERT_EQ(extra.write(plan_of(other.path() + "/", {{"b.txt", "B.TXT"}})), 0);
        EXPECT_EQ(renamer.rename("b.txt", "B.TXT"), 0);
    }
    EXPECT_EQ(files_in(journals.path()), 1u);
    fs::rename(folder / "card-out", card);
    EXPECT_TRUE(recover_interrupted_renames(journals.path()).empty());
    Contents after;
    for (const auto& e : fs::directory_iterator(dcim))
        after[e.path().filename()] = (std::stringstream() << std::ifstream(e.path()).rdbuf()).str();
    EXPECT_EQ(after, (Contents{{"IMG.JPG", "the photo"}}));
    EXPECT_EQ(files_in(journals.path()), 0u);
}

// --- A plan that cannot be written refuses the rename: nothing moves.
TEST(Journal, ARenameWhosePlanCannotBeWrittenIsNotMade) {
    if (auto why = bindfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    BindfsMount mount;
    ASSERT_TRUE(mount.ok());
    const TempFolder& folder = mount.folder();
    folder.write("a.txt", "content of a");
    const Contents before = folder.contents();
    {
        PosixFolderRenamer renamer(folder.path() + "/", {std::string(), {}, nullptr, nullptr});
        EXPECT_EQ(renamer.prepare({{"a.txt", "N01.TXT"}}), 70);
        EXPECT_EQ(renamer.rename("a.txt", "N01.TXT"), 70);
    }
    EXPECT_EQ(folder.contents(), before);
    if (!tmpfs_unavailable().empty()) return;
    TmpfsMount full("size=8k");
    ASSERT_TRUE(full.ok());
    std::ofstream(full.folder() / "filler") << std::string(64 * 1024, 'x');
    {
        PosixFolderRenamer renamer(folder.path() + "/",
                                   {full.folder().path(), {}, nullptr, nullptr});
        EXPECT_EQ(renamer.rename("a.txt", "N01.TXT"), 61);
    }
    EXPECT_EQ(folder.contents(), before);
}

// --- A later write that fails never cuts the plans written before it: the
// journal is put back to its length before that write.
TEST(Journal, AWriteCutShortLeavesTheEarlierPlansWhole) {
    TempFolder journals, folder;
    folder.write("a.txt", "photo");
    const RunPlan first = plan_of(folder.path() + "/", {{"a.txt", "N01.TXT"}});
    RunPlan second = first;
    for (int i = 0; i < 2000; ++i) second.renames.push_back(first.renames[0]);
    // In a child of its own: a file size limit makes the second write stop
    // short, as a full disk would.
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        RenameJournal journal(journals.path());
        if (journal.write(first) != 0) _exit(2);
        const rlimit limit{static_cast<rlim_t>(stat_of(journal.path()).st_size + 100),
                           RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int err = journal.write(second);
        journal.keep();
        _exit(err == 0 ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const auto paths = RenameJournal::files_in(journals.path());
    ASSERT_EQ(paths.size(), 1u);
    const JournalContents read = RenameJournal::read(paths[0]);
    EXPECT_FALSE(read.bad) << read.why;
    ASSERT_EQ(read.plans.size(), 1u);
    ASSERT_EQ(read.plans[0].renames.size(), 1u);
    EXPECT_EQ(read.plans[0].renames[0].from, "a.txt");
    EXPECT_EQ(read.plans[0].renames[0].file.size, first.renames[0].file.size);
    EXPECT_EQ(read.plans[0].renames[0].file.mtime_ns, first.renames[0].file.mtime_ns);
    EXPECT_EQ(read.plans[0].mark, kMark);
}

// --- What recovery finds in the folder decides what it does. A row: the
// files before the run, the plan, what the kill left, what must stand
// afterwards, and whether the journal is gone and nothing was left to tell.
struct Left {
    const char* name;
    Contents files;  // before the run
    Pairs plan;
    std::function<void(const std::string& dir)> killed;  // what the run did before the kill
    Contents after;
    bool settled = true;
    std::function<void(RunPlan&, const std::string& dir)> adjust = {};
    std::function<void(const std::string& dir)> before = {};  // before the plan
};

void PrintTo(const Left& c, std::ostream* out) {
    *out << c.name;
}

// Each row twice: with the folder opened through openat2, and one
// component at a time as on a kernel without it.
class Recovers : public Recovery, public ::testing::WithParamInterface<std::tuple<Left, bool>> {
  protected:
    void SetUp() override { open_folders_by_components(std::get<1>(GetParam())); }
    void TearDown() override { open_folders_by_components(false); }
    static const Left& row() { return std::get<0>(GetParam()); }
};

void placeholder(const std::string& path) {
    std::ofstream{path};
    set_mtime(path, kMark);
}

TEST_P(Recovers, PutsRightOnlyWhatItCanProve) {
    for (const auto& [name, content] : row().files) folder.write(name, content);
    if (row().before) row().before(dir());
    RunPlan plan = plan_of(dir(), row().plan);
    if (row().adjust) row().adjust(plan, dir());
    row().killed(dir());
    write_journal(journals.path(), plan);
    const auto findings = recover_interrupted_renames(journals.path());
    EXPECT_EQ(folder.contents(), row().after);
    EXPECT_EQ(files_in(journals.path()), row().settled ? 0u : 1u);
    EXPECT_EQ(findings.empty(), row().settled);
    for (const auto& f : findings) EXPECT_EQ(f.folder, plan.folder);
    // Recovery again changes nothing more.
    recover_interrupted_renames(journals.path());
    EXPECT_EQ(folder.contents(), row().after);
}

const std::time_t kLongAgo = std::time(nullptr) - 24 * 3600;

INSTANTIATE_TEST_SUITE_P(
    Cases, Recovers,
    ::testing::Combine(
        ::testing::Values(
            Left{"our placeholder is removed",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) { placeholder(d + "N01.TXT"); },
                 {{"a.txt", "photo"}}},
            Left{"our placeholder is removed after a later rename finished",
                 {{"a.txt", "photo"}, {"b.txt", "photo b"}},
                 {{"b.txt", "N01.TXT"}, {"a.txt", "N02.TXT"}},
                 [](const std::string& d) {
                     fs::rename(d + "b.txt", d + "N01.TXT");
                     placeholder(d + "N02.TXT");
                 },
                 {{"N01.TXT", "photo b"}, {"a.txt", "photo"}}},
            Left{"the user's own empty file made under the new name after the kill stays",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) { std::ofstream{d + "N01.TXT"}; },
                 {{"a.txt", "photo"}, {"N01.TXT", ""}},
                 false},
            Left{"an empty file bearing the mark stays while no other name holds the file",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) {
                     fs::remove(d + "a.txt");
                     placeholder(d + "N01.TXT");
                 },
                 {{"N01.TXT", ""}},
                 false},
            Left{"an empty photo renamed over its placeholder stays",
                 {{"e.txt", ""}},
                 {{"e.txt", "N01.TXT"}},
                 [](const std::string& d) { fs::rename(d + "e.txt", d + "N01.TXT"); },
                 {{"N01.TXT", ""}}},
            Left{"a second link whose unlink never came goes",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) { link((d + "a.txt").c_str(), (d + "N01.TXT").c_str()); },
                 {{"N01.TXT", "photo"}}},
            Left{"the user's own second link under the new name stays",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string&) {},
                 {{"a.txt", "photo"}, {"N01.TXT", "photo"}},
                 true,
                 [](RunPlan& plan, const std::string& d) {
                     // The link was the user's before the run was planned.
                     link((d + "a.txt").c_str(), (d + "N01.TXT").c_str());
                     plan.renames[0].links = 2;
                 }},
            Left{"another file that looks like a link of it stays",
                 {{"a.txt", "photo"}, {"N01.TXT", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) {
                     link((d + "a.txt").c_str(), (d + "backup-a").c_str());
                     link((d + "N01.TXT").c_str(), (d + "backup-n").c_str());
                 },
                 {{"a.txt", "photo"},
                  {"N01.TXT", "photo"},
                  {"backup-a", "photo"},
                  {"backup-n", "photo"}},
                 true,
                 nullptr,
                 [](const std::string& d) {
                     set_mtime(d + "a.txt", kLongAgo);
                     set_mtime(d + "N01.TXT", kLongAgo);
                 }},
            Left{"a hidden second link of a case-only change goes",
                 {{"a.txt", "photo"}, {"A.TXT", "another A"}},
                 {{"a.txt", "A.TXT"}},
                 [](const std::string& d) { link((d + "a.txt").c_str(), (d + kTemp0).c_str()); },
                 {{"a.txt", "photo"}, {"A.TXT", "another A"}}},
            Left{"a file under the temporary name goes on to its new name",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "A.TXT"}},
                 [](const std::string& d) { fs::rename(d + "a.txt", d + kTemp0); },
                 {{"A.TXT", "photo"}}},
            Left{"a file under the temporary name with another size stays",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "A.TXT"}},
                 [](const std::string& d) {
                     fs::remove(d + "a.txt");
                     std::ofstream(d + kTemp0) << "not the photo";
                 },
                 {{kTemp0, "not the photo"}},
                 false},
            Left{"a file under the temporary name a nanosecond apart stays",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "A.TXT"}},
                 [](const std::string& d) {
                     const auto st = stat_of(d + "a.txt");
                     fs::rename(d + "a.txt", d + kTemp0);
                     set_mtime(d + kTemp0, st.st_mtim.tv_sec,
                               (st.st_mtim.tv_nsec + 1) % 1000000000);
                 },
                 {{kTemp0, "photo"}},
                 false},
            Left{"with both names taken the file goes to a free visible name",
                 {{"a.txt", "photo"}, {"A.TXT", "another A"}},
                 {{"a.txt", "A.TXT"}},
                 [](const std::string& d) {
                     fs::rename(d + "a.txt", d + kTemp0);
                     std::ofstream(d + "a.txt") << "theirs";
                 },
                 {{"a (1).txt", "photo"}, {"a.txt", "theirs"}, {"A.TXT", "another A"}}},
            Left{"a placeholder under the temporary name goes while the file is under its old name",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "A.TXT"}},
                 [](const std::string& d) { placeholder(d + kTemp0); },
                 {{"a.txt", "photo"}}},
            Left{"a folder on another volume is left alone",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) { placeholder(d + "N01.TXT"); },
                 {{"a.txt", "photo"}, {"N01.TXT", ""}},
                 false,
                 [](RunPlan& plan, const std::string&) { plan.volume = "fat:deadbeef"; }},
            Left{"a folder reached through a link is left alone",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) { placeholder(d + "N01.TXT"); },
                 {{"a.txt", "photo"}, {"N01.TXT", ""}},
                 false,
                 [](RunPlan& plan, const std::string& d) {
                     const std::string link = d.substr(0, d.size() - 1) + "-link";
                     fs::create_directory_symlink(d, link);
                     plan.folder = link + "/";
                 }},
            Left{"a folder reached through a link on its way is left alone",
                 {{"a.txt", "photo"}},
                 {{"a.txt", "N01.TXT"}},
                 [](const std::string& d) { placeholder(d + "N01.TXT"); },
                 {{"a.txt", "photo"}, {"N01.TXT", ""}},
                 false,
                 [](RunPlan& plan, const std::string& d) {
                     // The folder's parent reached through a link to it.
                     const fs::path folder(d.substr(0, d.size() - 1));
                     const std::string link = folder.string() + "-parent";
                     fs::create_directory_symlink(folder.parent_path(), link);
                     plan.folder = link + "/" + folder.filename().string() + "/";
                 }}),
        ::testing::Bool()),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name + (std::get<1>(info.param) ? "_ByComponents" : "");
    });

// --- The folder opener, both ways: the folder itself, and no folder
// where a link stands anywhere on its path or the path is not absolute.
struct Opening {
    const char* name;
    // The path to open, made in `base` (with '/'); empty: it must open the
    // folder `base + "real/sub"`.
    std::function<std::string(const std::string& base)> path;
    int error;  // 0: it opens the folder
};

void PrintTo(const Opening& c, std::ostream* out) {
    *out << c.name;
}

// The ways a folder is opened: through openat2; one component at a time
// as asked for; and where openat2 is refused, as an older kernel refuses it
// (ENOSYS) or a sandbox that does not know it (EPERM), the way taken then.
enum class Way { Openat2, ByComponents, NoOpenat2, Openat2Forbidden };

const char* way_name(Way w) {
    return w == Way::Openat2        ? ""
           : w == Way::ByComponents ? "_ByComponents"
           : w == Way::NoOpenat2    ? "_WithoutOpenat2"
                                    : "_Openat2Forbidden";
}

// Makes openat2 fail with `error` in this process from now on.
bool refuse_openat2(int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

class OpensAFolder : public ::testing::TestWithParam<std::tuple<Opening, Way>> {};

TEST_P(OpensAFolder, WithoutFollowingALink) {
    const auto& [c, way] = GetParam();
    TempFolder base;
    const std::string b = base.path() + "/";
    fs::create_directories(b + "real/sub");
    fs::create_directory_symlink(b + "real", b + "link");
    fs::create_directory_symlink("sub", b + "real/sublink");
    std::ofstream(b + "real/file") << "x";
    // The folder's inode number (0: none opened) and the errno, from a
    // child where openat2 is refused.
    std::pair<ino_t, int> got{0, 0};
    if (way == Way::NoOpenat2 || way == Way::Openat2Forbidden) {
        int result[2];
        ASSERT_EQ(pipe(result), 0);
        const pid_t child = fork();
        if (child == 0) {
            std::pair<ino_t, int> said{0, -1};
            if (refuse_openat2(way == Way::NoOpenat2 ? ENOSYS : EPERM)) {
                errno = 0;
                const int fd = open_folder_without_links(c.path(b));
                said.second = errno;
                struct stat opened {};
                if (fd >= 0 && fstat(fd, &opened) == 0) said.first = opened.st_ino;
            }
            (void)!::write(result[1], &said, sizeof said);
            _exit(0);
        }
        ::close(result[1]);
        const bool read_all = ::read(result[0], &got, sizeof got) == sizeof got;
        ::close(result[0]);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(read_all);
        if (got.second == -1) GTEST_SKIP() << "this kernel takes no seccomp filter";
    } else {
        open_folders_by_components(way == Way::ByComponents);
        errno = 0;
        const int fd = open_folder_without_links(c.path(b));
        got.second = errno;
        open_folders_by_components(false);
        struct stat opened {};
        if (fd >= 0 && fstat(fd, &opened) == 0) got.first = opened.st_ino;
        if (fd >= 0) ::close(fd);
    }
    if (c.error == 0) {
        EXPECT_EQ(got.first, stat_of(b + "real/sub").st_ino) << std::strerror(got.second);
    } else {
        EXPECT_EQ(got.first, 0u);
        EXPECT_EQ(got.second, c.error) << std::strerror(got.second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpensAFolder,
    ::testing::Combine(
        ::testing::Values(
            Opening{"the folder", [](const std::string& b) { return b + "real/sub"; }, 0},
            Opening{"the folder with slashes doubled and dots",
                    [](const std::string& b) { return b + "real//./sub/"; }, 0},
            Opening{"a link as the last component",
                    [](const std::string& b) { return b + "real/sublink"; }, ELOOP},
            Opening{"a link on the way", [](const std::string& b) { return b + "link/sub"; },
                    ELOOP},
            Opening{"a file as the last component",
                    [](const std::string& b) { return b + "real/file"; }, ENOTDIR},
            Opening{"a file on the way", [](const std::string& b) { return b + "real/file/sub"; },
                    ENOTDIR},
            Opening{"a missing folder", [](const std::string& b) { return b + "real/none"; },
                    ENOENT},
            Opening{"a relative path", [](const std::string&) { return std::string("real/sub"); },
                    EINVAL}),
        ::testing::Values(Way::Openat2, Way::ByComponents, Way::NoOpenat2, Way::Openat2Forbidden)),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name + way_name(std::get<1>(info.param));
    });

// --- What cannot be proven is told once, and the mark of it goes with
// its journal.
TEST_F(Recovery, WhatCannotBeProvenIsToldOnce) {
    folder.write("a.txt", "photo");
    RunPlan plan = plan_of(dir(), {{"a.txt", "N01.TXT"}});
    plan.volume = "fat:deadbeef";
    write_journal(journals.path(), plan);
    const auto first = untold(journals.path(), recover_interrupted_renames(journals.path()));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].folder, dir());
    EXPECT_TRUE(untold(journals.path(), recover_interrupted_renames(journals.path())).empty());
    fs::remove(first[0].journal);
    untold(journals.path(), recover_interrupted_renames(journals.path()));
    EXPECT_EQ(files_in(journals.path()), 0u);
}

// --- A journal is input like any other: one that names a file outside its
// folder, has a record a field short or long, is not a regular file of the
// user's, or is not a journal at all, is kept and never acted on.
std::string record(std::initializer_list<std::string> fields) {
    std::string body;
    for (const auto& f : fields) {
        body += f;
        body += '\0';
    }
    return std::to_string(body.size()) + '\0' + body;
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

std::string header() {
    return record({"KRONABEL-JOURNAL", "2"});
}
std::string plan_record(const std::string& dir, int count = 1) {
    return record({"R", dir, "", std::to_string(kMark), kToken, "0", std::to_string(count)});
}
std::string file_record(const std::string& from, const std::string& to) {
    return record({"F", from, to, "5", "0", "0", "0", "1"});
}
std::string planned(const std::string& dir, const std::string& from, const std::string& to) {
    return header() + plan_record(dir) + file_record(from, to);
}

class UntrustedJournal : public Recovery, public ::testing::WithParamInterface<Untrusted> {};

TEST_P(UntrustedJournal, IsKeptAndNeverActedOn) {
    folder.write("a.txt", "photo");
    placeholder(dir() + "N01.TXT");
    fs::create_directory(folder / "sub");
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
                  [](const std::string& d) { return planned(d, "a.txt", "../N01.TXT"); }},
        Untrusted{"a name in a subfolder",
                  [](const std::string& d) { return planned(d, "sub/x", "N01.TXT"); }},
        Untrusted{"an absolute name",
                  [](const std::string& d) { return planned(d, "a.txt", d + "N01.TXT"); }},
        Untrusted{"a folder that is not absolute",
                  [](const std::string&) { return planned("relative/", "a.txt", "N01.TXT"); }},
        Untrusted{"a file record a field short",
                  [](const std::string& d) {
                      return header() + plan_record(d) +
                             record({"F", "a.txt", "N01.TXT", "5", "0", "0", "0"});
                  }},
        Untrusted{"a file record a field too many",
                  [](const std::string& d) {
                      return header() + plan_record(d) +
                             record({"F", "a.txt", "N01.TXT", "5", "0", "0", "0", "1", "x"});
                  }},
        Untrusted{"a plan record a field short",
                  [](const std::string& d) {
                      return header() + record({"R", d, "", std::to_string(kMark), kToken, "0"}) +
                             file_record("a.txt", "N01.TXT");
                  }},
        Untrusted{"a length that does not match its fields",
                  [](const std::string& d) {
                      std::string bytes = planned(d, "a.txt", "N01.TXT");
                      bytes.insert(header().size(), "1");  // a plan record ten times longer
                      return bytes + std::string(4096, 'x');
                  }},
        Untrusted{"a token that is not one",
                  [](const std::string& d) {
                      return header() +
                             record({"R", d, "", std::to_string(kMark), "../../etc", "0", "1"}) +
                             file_record("a.txt", "N01.TXT");
                  }},
        Untrusted{"not a journal",
                  [](const std::string&) { return std::string("just some text"); }},
        Untrusted{"a FIFO", nullptr, [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        Untrusted{"a link to a journal", nullptr,
                  [](const std::string& path) {
                      const std::string target = path + "-target";
                      std::ofstream(target, std::ios::binary) << planned(
                          fs::path(path).parent_path().string() + "/", "a.txt", "N01.TXT");
                      symlink(target.c_str(), path.c_str());
                  }}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// A plan's shots come after its head and before its files, each of two
// files or more, in order and inside the plan; any other is a journal not
// acted on.
TEST_F(Recovery, AJournalsShotsAreReadOnlyAsWritten) {
    const std::string d = dir();
    const std::string files = file_record("a.txt", "N01.TXT") + file_record("a.CR2", "N01.CR2") +
                              file_record("b.txt", "N02.TXT");
    const auto shot = [](const char* first, const char* count) {
        return record({"S", first, count});
    };
    const std::pair<const char*, std::string> bad[] = {
        {"a shot among the files", header() + plan_record(d, 3) + file_record("a.txt", "N01.TXT") +
                                       shot("0", "2") + file_record("a.CR2", "N01.CR2") +
                                       file_record("b.txt", "N02.TXT")},
        {"a shot beyond its plan", header() + plan_record(d, 3) + shot("2", "2") + files},
        {"a shot of one file", header() + plan_record(d, 3) + shot("0", "1") + files},
        {"shots overlapping",
         header() + plan_record(d, 3) + shot("0", "2") + shot("1", "2") + files},
        {"a shot a field short", header() + plan_record(d, 3) + record({"S", "0"}) + files},
        {"a shot outside a plan", header() + shot("0", "2") + plan_record(d, 3) + files},
    };
    const std::string path = journals / "journal-00000000000000000001-1";
    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_TRUE(RenameJournal::read(path).bad);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << header() + plan_record(d, 3) + shot("0", "2") + files;
    const JournalContents good = RenameJournal::read(path);
    ASSERT_FALSE(good.bad) << good.why;
    ASSERT_EQ(good.plans.size(), 1u);
    ASSERT_EQ(good.plans[0].shots.size(), 1u);
    EXPECT_EQ(good.plans[0].shots[0].first, 0u);
    EXPECT_EQ(good.plans[0].shots[0].count, 2u);
    EXPECT_EQ(good.plans[0].renames.size(), 3u);
}

TEST_F(Recovery, AJournalOfAnotherUserIsNotActedOn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    folder.write("a.txt", "photo");
    placeholder(dir() + "N01.TXT");
    const std::string path = journals / "journal-00000000000000000001-1";
    std::ofstream(path, std::ios::binary) << planned(dir(), "a.txt", "N01.TXT");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    const Contents before = folder.contents();
    recover_interrupted_renames(journals.path());
    EXPECT_EQ(folder.contents(), before);
}

// A kill in the write of a plan leaves its last record cut short, in its
// length or in its fields: the plans before it are acted on.
TEST_F(Recovery, AJournalCutShortInItsLastRecordIsActedOnUpToIt) {
    for (const std::string& tail : {std::string("12"), std::string("40\0R\0", 5)}) {
        SCOPED_TRACE(tail.size());
        folder.write("a.txt", "photo");
        const RunPlan plan = plan_of(dir(), {{"a.txt", "N01.TXT"}});
        placeholder(dir() + "N01.TXT");
        write_journal(journals.path(), plan);
        const auto paths = RenameJournal::files_in(journals.path());
        ASSERT_EQ(paths.size(), 1u);
        std::ofstream(paths[0], std::ios::binary | std::ios::app) << tail;
        recover_interrupted_renames(journals.path());
        EXPECT_EQ(folder.contents(), (Contents{{"a.txt", "photo"}}));
        EXPECT_EQ(files_in(journals.path()), 0u);
    }
}

// --- The journals' folder: the state folder, never one a reboot empties.
TEST(JournalFolder, IsTheStateFolderAndNeverATmpfs) {
    TempFolder home;
    const char* saved_state = std::getenv("XDG_STATE_HOME");
    const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", home.path().c_str(), 1);
    const std::string folder = journal_folder();
    std::string on_tmpfs;
    if (tmpfs_unavailable().empty() && !forgets_at_reboot(home.path())) {
        TmpfsMount tmpfs;
        setenv("XDG_STATE_HOME", tmpfs.folder().path().c_str(), 1);
        on_tmpfs = journal_folder();
        unsetenv("XDG_STATE_HOME");
    }
    if (saved_state) setenv("XDG_STATE_HOME", saved_state, 1);
    setenv("HOME", saved_home.c_str(), 1);
    if (forgets_at_reboot(home.path())) GTEST_SKIP() << "the test's own folder is on a tmpfs";
    EXPECT_EQ(folder, home / ".local/state/kronabel");
    EXPECT_EQ(stat_of(folder).st_mode & 0777, 0700u);
    // A state folder on a tmpfs is passed over for the home's.
    if (tmpfs_unavailable().empty()) {
        EXPECT_EQ(on_tmpfs, folder);
    }
}

// --- The listed files, not only the listed folder: a card swapped in the
// reader has the same folder identity and other files under the same names.
TEST(ListedFiles, AFileThatIsNoLongerTheOneListedIsNotRenamed) {
    TempFolder folder;
    folder.write_all({"a.txt", "b.txt"});
    PosixFileSystem file_system;
    file_system.list_files(folder.path(), "*.TXT");
    // Another b.txt of the same size and time.
    const auto time = stat_of(folder / "b.txt").st_mtim.tv_sec;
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
    // A file system without an atomic no-replace rename, which keeps case:
    // there two spellings may be two files, and the change goes through a
    // temporary name.
    if (auto why = bindfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    BindfsMount mount;
    ASSERT_TRUE(mount.ok());
    const TempFolder& folder = mount.folder();
    TempFolder journals;
    folder.write("a.txt", "photo");
    folder.write("A.TXT", "another A");
    // The second link moves the file from its temporary name to the new
    // one: it waits two seconds, long enough for a loaded machine, and
    // meanwhile another program takes the old name.
    const std::string command =
        // LeakSanitizer cannot run under strace, and would end the driver
        // before its output is written.
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=linkat -e "
        "inject=linkat:delay_enter=2000000:when=2 '" RENAME_DRIVER "' run " +
        journals.path() + " " + folder.path() + " a.txt A.TXT";
    FILE* driver = popen(command.c_str(), "r");
    ASSERT_NE(driver, nullptr);
    // The other program makes a file of its own under the old name once the
    // file has left it (exclusively, so it never writes into a name the run
    // holds for a moment).
    bool taken = false;
    for (int i = 0; i < 2000 && !taken; ++i) {
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (!taken && e.path().filename().string().rfind(".kronabel-", 0) == 0) {
                const int fd = open((folder / "a.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd >= 0) {
                    taken = write(fd, "theirs", 6) == 6;
                    close(fd);
                }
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
