// The no-replace rename under attack, on real file systems: another
// process racing for the new names, the program killed at every system
// call of the fallback paths, a file of another user where hard links are
// protected. Each case checks the names on disk and every file's content.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/posix_folder_renamer.h"
#include "platform/rename_journal.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

enum class Volume { Plain, Fat, Bindfs };

// A folder of the volume under test, mounted for the test's life.
struct Volumes {
    std::unique_ptr<TempFolder> plain;
    std::unique_ptr<FatMount> fat;
    std::unique_ptr<BindfsMount> bindfs;
    std::string folder;

    // Empty when it can be had; else why not.
    std::string open(Volume v) {
        if (v == Volume::Plain) {
            plain = std::make_unique<TempFolder>();
            folder = plain->path();
        } else if (v == Volume::Fat) {
            if (auto why = fat_unavailable(); !why.empty()) return why;
            fat = std::make_unique<FatMount>();
            if (!fat->ok()) return "fusefat did not mount";
            // Below the root, whose number of entries FAT12 limits.
            folder = fat->folder().path() + "/DCIM";
            mkdir(folder.c_str(), 0755);
        } else {
            if (auto why = bindfs_unavailable(); !why.empty()) return why;
            bindfs = std::make_unique<BindfsMount>();
            if (!bindfs->ok()) return "bindfs did not mount";
            folder = bindfs->folder().path();
        }
        return "";
    }
};

const char* volume_name(Volume v) {
    return v == Volume::Plain ? "Plain" : v == Volume::Fat ? "Fat" : "Bindfs";
}

std::map<std::string, std::string> contents_of(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        out[e.path().filename().string()] = text.str();
    }
    return out;
}

std::string name(const char* prefix, int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%03d.TXT", prefix, i);
    return buffer;
}

void write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// --- A second process creates files under the new names while the run
// renames: none of its files is ever replaced.

class Race : public ::testing::TestWithParam<Volume> {};

TEST_P(Race, NoFileOfAnotherProcessIsReplaced) {
    Volumes v;
    if (auto why = v.open(GetParam()); !why.empty()) GTEST_SKIP() << why;
    const int n = GetParam() == Volume::Fat ? 100 : 1000;
    std::vector<std::string> expected;
    for (int i = 0; i < n; ++i) {
        write(v.folder + "/" + name("s", i), "source " + std::to_string(i));
        expected.push_back("source " + std::to_string(i));
    }
    int made_pipe[2];
    ASSERT_EQ(pipe(made_pipe), 0);
    const pid_t racer = fork();
    if (racer == 0) {
        // For each new name: as soon as the run has begun on it (the name
        // shows), try to take it until the run has moved the old file.
        for (int i = 0; i < n; ++i) {
            const std::string target = v.folder + "/" + name("n", i);
            const std::string source = v.folder + "/" + name("s", i);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            // A short pause between looks: a FUSE file system serves one
            // request at a time, and the run must get its turn.
            const auto look = [] { usleep(20); };
            while (!exists(target) && std::chrono::steady_clock::now() < until) look();
            while (exists(source) && std::chrono::steady_clock::now() < until) {
                const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd < 0) {
                    look();
                    continue;
                }
                const std::string content = "intruder " + std::to_string(i);
                (void)!::write(fd, content.data(), content.size());
                ::close(fd);
                (void)!::write(made_pipe[1], &i, sizeof i);
                break;
            }
        }
        _exit(0);
    }
    close(made_pipe[1]);
    {
        PosixFolderRenamer renamer(v.folder + "/");
        for (int i = 0; i < n; ++i) renamer.rename(name("s", i), name("n", i));
    }
    int status = 0;
    waitpid(racer, &status, 0);
    int i = 0, made = 0;
    while (read(made_pipe[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) {
        expected.push_back("intruder " + std::to_string(i));
        ++made;
    }
    close(made_pipe[0]);
    std::sort(expected.begin(), expected.end());
    const auto after = contents_of(v.folder);
    int replaced = 0;
    for (const auto& content : expected)
        if (content.rfind("intruder", 0) == 0 &&
            std::none_of(after.begin(), after.end(),
                         [&](const auto& entry) { return entry.second == content; }))
            ++replaced;
    std::printf("%s: %d renames raced, %d files of the other process made, %d replaced\n",
                volume_name(GetParam()), n, made, replaced);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(content_set(after), expected);
}

INSTANTIATE_TEST_SUITE_P(Volumes, Race,
                         ::testing::Values(Volume::Plain, Volume::Fat, Volume::Bindfs),
                         [](const auto& info) { return std::string(volume_name(info.param)); });

// --- The program killed at each system call of a run: afterwards every
// file is under its old name, its new name, or a name the next start puts
// right; after that start, under its old or new name only, and nothing of
// ours is left.

struct Killed {
    int points = 0, lost = 0, left_over = 0;
};

int run_driver(const std::string& prefix, const std::string& args) {
    return std::system((prefix + RENAME_DRIVER + args + " >/dev/null 2>&1").c_str());
}

class KillAtEverySystemCall : public ::testing::TestWithParam<Volume> {};

TEST_P(KillAtEverySystemCall, LosesAndHidesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own start-up makes hundreds of the calls counted here
    // before the driver's first rename; the plain build tries every point.
    GTEST_SKIP() << "run in the build without sanitizers";
#endif
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    Volumes v;
    if (auto why = v.open(GetParam()); !why.empty()) GTEST_SKIP() << why;
    TempFolder runtime;
    const std::string journal = runtime / "rename-journal";
    // A case-only change, two plain renames, one onto a taken name.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"a.txt", "A.TXT"}, {"b.txt", "N02.TXT"}, {"c.txt", "N03.TXT"}, {"d.txt", "TAKEN.TXT"}};
    std::string args = " run " + journal + " " + v.folder;
    std::map<std::string, std::set<std::string>> allowed;  // content: names it may have
    for (const auto& [from, to] : pairs) {
        args += " " + from + " " + to;
        allowed["content of " + from] = {from, to};
    }
    allowed["taken"] = {"TAKEN.TXT"};
    const auto reset = [&] {
        for (const auto& [entry, content] : contents_of(v.folder))
            std::filesystem::remove(v.folder + "/" + entry);
        for (const auto& [from, to] : pairs) write(v.folder + "/" + from, "content of " + from);
        write(v.folder + "/TAKEN.TXT", "taken");
        std::filesystem::remove(journal);
    };
    // Every content kept; `strict`: once, under an allowed name, and nothing
    // else (before the next start a link may still show a file twice).
    const auto check = [&](bool strict) {
        std::map<std::string, int> seen;
        int extra = 0;
        for (const auto& [entry, content] : contents_of(v.folder)) {
            if (allowed.count(content) == 0) {
                ++extra;  // a placeholder or a stray name of ours
                continue;
            }
            ++seen[content];
            if (strict && allowed[content].count(entry) == 0) ++extra;
        }
        int lost = 0;
        for (const auto& [content, names] : allowed)
            lost += strict ? seen[content] != 1 : seen[content] == 0;
        return std::pair{lost, extra};
    };
    Killed k;
    for (const char* call :
         {"openat", "renameat", "renameat2", "linkat", "unlinkat", "write", "ftruncate"}) {
        for (int when = 1; when < 400; ++when) {
            reset();
            const std::string strace = std::string("strace -f -qq -o /dev/null -e trace=") + call +
                                       " -e inject=" + call +
                                       ":signal=KILL:when=" + std::to_string(when) + " ";
            const int status = run_driver(strace, args);
            const bool killed = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            const auto [lost_now, unused] = check(false);
            k.lost += lost_now;
            run_driver("", " recover " + journal);
            const auto [lost_after, extra] = check(true);
            k.lost += lost_after;
            k.left_over += extra;
            if (lost_now || lost_after || extra)
                ADD_FAILURE() << "killed at " << call << " #" << when << ": " << lost_now
                              << " lost, then " << lost_after << " lost and " << extra
                              << " left over";
            if (!killed) break;
            ++k.points;
        }
    }
    std::printf("%s: %d kill points, %d files lost, %d left over after the next start\n",
                volume_name(GetParam()), k.points, k.lost, k.left_over);
    EXPECT_GT(k.points, 0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, KillAtEverySystemCall,
                         ::testing::Values(Volume::Fat, Volume::Bindfs),
                         [](const auto& info) { return std::string(volume_name(info.param)); });

// --- Where hard links are protected, a file of another user cannot be
// linked: that is the file, not the file system, and the run goes on
// linking the others.
TEST(ProtectedHardLinks, AFileOfAnotherUserDoesNotSwitchLinksOff) {
    if (auto why = bindfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!have_program("runuser")) GTEST_SKIP() << "no runuser";
    std::ifstream setting("/proc/sys/fs/protected_hardlinks");
    int protected_links = 0;
    setting >> protected_links;
    if (protected_links != 1) GTEST_SKIP() << "hard links are not protected here";
    BindfsMount mount;
    ASSERT_TRUE(mount.ok());
    const std::string folder = mount.folder().path();
    TempFolder runtime;
    chmod(runtime.path().c_str(), 0777);
    // The folder and most files are nobody's; one file is root's.
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    for (const auto* n : {"a.txt", "b.txt", "c.txt"}) {
        write(folder + "/" + n, std::string("content of ") + n);
        if (std::string(n) != "b.txt") {
            ASSERT_EQ(chown((folder + "/" + n).c_str(), 65534, 65534), 0);
        }
    }
    const std::string out = runtime / "out";
    // A copy of the driver the other user can run, wherever the build is.
    const std::string driver = runtime / "rename_driver";
    std::filesystem::copy_file(RENAME_DRIVER, driver);
    chmod(driver.c_str(), 0755);
    std::system(("runuser -u nobody -- " + driver + " run '' " + folder +
                 " a.txt n01.TXT b.txt n02.TXT c.txt n03.TXT > " + out + " 2>&1")
                    .c_str());
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    EXPECT_EQ(text.str(), "a.txt n01.TXT 0\nb.txt n02.TXT 0\nc.txt n03.TXT 0\nmethod " +
                              std::to_string(static_cast<int>(PosixFolderRenamer::Method::Link)) +
                              "\n");
    EXPECT_EQ(contents_of(folder),
              (std::map<std::string, std::string>{{"n01.TXT", "content of a.txt"},
                                                  {"n02.TXT", "content of b.txt"},
                                                  {"n03.TXT", "content of c.txt"}}));
}

}  // namespace
}  // namespace kronabel::testing
