#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>
#include <functional>
#include <tuple>

#include "platform/single_instance.h"
#include "support/temp_folder.h"

namespace kronabel::testing {
namespace {

TEST(SingleInstance, OnlyOneHolderAtATime) {
    TempFolder dir;
    {
        SingleInstance first(dir.path());
        EXPECT_FALSE(first.another_is_running());
        SingleInstance second(dir.path());
        EXPECT_TRUE(second.another_is_running());
    }
    SingleInstance after(dir.path());
    EXPECT_FALSE(after.another_is_running());
}

TEST(SingleInstance, AKilledHolderLeavesNoLockBehind) {
    TempFolder dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance held(dir.path());
        const char c = held.another_is_running() ? 'n' : 'y';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(SingleInstance(dir.path()).another_is_running());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(SingleInstance(dir.path()).another_is_running());
    close(ready[0]);
    close(ready[1]);
}

// Two starts of one user never both run, whatever is wrong with the first
// choice of a place for the lock; another user can neither switch the lock
// off nor block it. Run as an unprivileged user (nobody, when the tests run
// as root), in a child process of its own for each case.
struct LockCase {
    const char* name;
    // Prepares the environment in `world`, a fresh folder of the user's;
    // `hostile`, made by another user beforehand (empty when none can be).
    std::function<void(const std::string& world, const std::string& hostile)> setup;
    bool needs_other_user = false;
    // With the file locks alone: whether they still refuse the second
    // start, and a place (under `world`) that must not be used.
    bool files_refuse = true;
    const char* refused_place = nullptr;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

std::string make_dir(const std::string& path, mode_t mode) {
    mkdir(path.c_str(), mode);
    chmod(path.c_str(), mode);
    return path;
}

// In a child process: a network namespace of its own where it can have
// one (so that the user's socket is this test's alone), then drops to
// nobody when running as root, and gives the user a fresh home, temporary
// and runtime folder. Returns the folder that holds them.
std::string become_a_user_with_private_folders(const std::function<void()>& as_root = {}) {
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNET) != 0) _exit(3);
        if (as_root) as_root();
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    }
    char templ[] = "/tmp/kronabel-lock-XXXXXX";
    const std::string world = mkdtemp(templ);
    setenv("HOME", make_dir(world + "/home", 0700).c_str(), 1);
    setenv("TMPDIR", make_dir(world + "/tmp", 0700).c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_RUNTIME_DIR", make_dir(world + "/run", 0700).c_str(), 1);
    return world;
}

class LockPlaces : public ::testing::TestWithParam<std::tuple<LockCase, SingleInstance::Locks>> {};

// Two starts of one user never both run and never both refuse, whatever is
// wrong with the places for the lock; with the file locks alone, a place
// that is not the user's own is never used.
TEST_P(LockPlaces, TwoStartsNeverBothRun) {
    const auto& [c, locks] = GetParam();
    const bool root = geteuid() == 0;
    if (!root && (c.needs_other_user || locks == SingleInstance::Locks::All))
        GTEST_SKIP() << "needs root to act as another user in a network namespace of its own";
    // A folder of another user's under which the victim's fallback folder
    // already stands, with that user's lock in it, held.
    std::string hostile;
    int held = -1;
    TempFolder other;
    if (root) {
        chmod(other.path().c_str(), 0777);
        hostile = other.path();
        make_dir(hostile + "/kronabel-65534", 0777);
        held = ::open((hostile + "/kronabel-65534/kronabel.lock").c_str(), O_RDWR | O_CREAT, 0666);
        chmod((hostile + "/kronabel-65534/kronabel.lock").c_str(), 0666);
        flock(held, LOCK_EX);
    }
    const LockCase& lock_case = c;
    const auto lock_kinds = locks;
    EXPECT_EXIT(
        {
            const std::string world = become_a_user_with_private_folders();
            lock_case.setup(world, hostile);
            SingleInstance first({}, lock_kinds);
            SingleInstance second({}, lock_kinds);
            const bool files_only = lock_kinds == SingleInstance::Locks::FilesOnly;
            bool ok = !first.another_is_running() && (files_only || !first.unguarded());
            ok = ok && second.another_is_running() == (!files_only || lock_case.files_refuse);
            for (auto place : first.folders()) {
                while (place.size() > 1 && place.back() == '/') place.pop_back();
                if (lock_case.refused_place && place == world + lock_case.refused_place) ok = false;
            }
            if (!ok)
                fprintf(stderr, "first busy %d unguarded %d with %zu places, second busy %d\n",
                        first.another_is_running(), first.unguarded(), first.folders().size(),
                        second.another_is_running());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    if (held >= 0) close(held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockPlaces,
    ::testing::Combine(
        ::testing::Values(LockCase{"runtime folder unset",
                                   [](const std::string&, const std::string&) {
                                       unsetenv("XDG_RUNTIME_DIR");
                                   }},
                          LockCase{"runtime folder not writable",
                                   [](const std::string& w, const std::string&) {
                                       chmod((w + "/run").c_str(), 0500);
                                   },
                                   true},
                          LockCase{"lock path is a folder",
                                   [](const std::string& w, const std::string&) {
                                       make_dir(w + "/run/kronabel.lock", 0700);
                                   }},
                          LockCase{"lock path is a link",
                                   [](const std::string& w, const std::string&) {
                                       symlink((w + "/elsewhere").c_str(),
                                               (w + "/run/kronabel.lock").c_str());
                                   }},
                          LockCase{"lock files are FIFOs",
                                   [](const std::string& w, const std::string&) {
                                       mkfifo((w + "/run/kronabel.lock").c_str(), 0600);
                                       mkdir((w + "/home/.cache").c_str(), 0700);
                                       mkdir((w + "/home/.cache/kronabel").c_str(), 0700);
                                       mkfifo((w + "/home/.cache/kronabel/kronabel.lock").c_str(),
                                              0600);
                                       mkdir((w + "/tmp/kronabel-65534").c_str(), 0700);
                                       mkfifo((w + "/tmp/kronabel-65534/kronabel.lock").c_str(),
                                              0600);
                                   },
                                   false, false},
                          LockCase{"runtime folder open to others",
                                   [](const std::string& w, const std::string&) {
                                       chmod((w + "/run").c_str(), 0777);
                                   },
                                   false, true, "/run"},
                          LockCase{"runtime folder given with a trailing slash is a link",
                                   [](const std::string& w, const std::string&) {
                                       make_dir(w + "/shared", 0700);
                                       rmdir((w + "/run").c_str());
                                       symlink((w + "/shared").c_str(), (w + "/run").c_str());
                                       setenv("XDG_RUNTIME_DIR", (w + "/run/").c_str(), 1);
                                   },
                                   false, true, "/run"},
                          LockCase{"fallback folder made by another user",
                                   [](const std::string&, const std::string& hostile) {
                                       unsetenv("XDG_RUNTIME_DIR");
                                       setenv("TMPDIR", hostile.c_str(), 1);
                                   },
                                   true},
                          LockCase{"no private place: another user's shared folder and no home",
                                   [](const std::string&, const std::string& hostile) {
                                       unsetenv("XDG_RUNTIME_DIR");
                                       unsetenv("HOME");
                                       setenv("XDG_CACHE_HOME", "/nonexistent", 1);
                                       setenv("TMPDIR", hostile.c_str(), 1);
                                   },
                                   true, false}),
        ::testing::Values(SingleInstance::Locks::All, SingleInstance::Locks::FilesOnly)),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name + (std::get<1>(info.param) == SingleInstance::Locks::All ? "" : "_files_only");
    });

// One start with a runtime folder and one without still meet.
TEST(SingleInstance, StartsThatSeeDifferentPlacesStillMeet) {
    EXPECT_EXIT(
        {
            become_a_user_with_private_folders();
            SingleInstance with_runtime;
            unsetenv("XDG_RUNTIME_DIR");
            SingleInstance without;
            _exit(!with_runtime.another_is_running() && without.another_is_running() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Two starts of one user whose environments share no folder at all still
// meet: the user's socket does not depend on the environment.
TEST(SingleInstance, StartsWithNothingInCommonStillMeet) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace of its own";
    EXPECT_EXIT(
        {
            const std::string world = become_a_user_with_private_folders();
            SingleInstance first;
            const std::string other = make_dir(world + "/other", 0700);
            setenv("HOME", make_dir(other + "/home", 0700).c_str(), 1);
            setenv("TMPDIR", make_dir(other + "/tmp", 0700).c_str(), 1);
            setenv("XDG_RUNTIME_DIR", make_dir(other + "/run", 0700).c_str(), 1);
            SingleInstance second;
            _exit(!first.another_is_running() && second.another_is_running() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Another user who took the user's socket name first neither blocks the
// program nor lets a second window in: that holder is seen to be someone
// else, and the next name is used.
TEST(SingleInstance, AnotherUserHoldingTheSocketNameFirstIsPassedOver) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    EXPECT_EXIT(
        {
            become_a_user_with_private_folders([] {
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                const std::string name = "kronabel-65534-0";
                std::memcpy(addr.sun_path + 1, name.data(), name.size());
                const auto length =
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
                if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || listen(fd, 4) != 0)
                    _exit(4);
            });
            // Only the socket: the file locks would hide what it does.
            unsetenv("XDG_RUNTIME_DIR");
            unsetenv("HOME");
            setenv("XDG_CACHE_HOME", "/nonexistent", 1);
            setenv("TMPDIR", "/nonexistent", 1);
            SingleInstance first;
            SingleInstance second;
            _exit(!first.another_is_running() && !first.unguarded() && second.another_is_running()
                      ? 0
                      : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kronabel::testing
