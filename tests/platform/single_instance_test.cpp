#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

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

// In a child process: mount and network namespaces of its own, so that
// the user's socket and the places the user id fixes (/run/user, the
// password database's home's cache folder, each under a fresh tmpfs here)
// are this test's alone. As root the user stays root (whose home the
// password database names and which exists); else a user namespace that
// keeps the user id. False where the system gives neither.
bool enter_private_namespaces() {
    if (geteuid() != 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
        const auto write_file = [](const char* path, const std::string& text) {
            const int fd = ::open(path, O_WRONLY);
            const bool ok =
                fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) close(fd);
            return ok;
        };
        write_file("/proc/self/setgroups", "deny");
        if (!write_file("/proc/self/uid_map",
                        std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !write_file("/proc/self/gid_map",
                        std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return false;
    } else if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    struct stat st {};
    const bool have_run_user = stat("/run/user", &st) == 0;
    if (mount("tmpfs", have_run_user ? "/run/user" : "/run", "tmpfs", 0, "mode=755") != 0)
        return false;
    if (!have_run_user) mkdir("/run/user", 0755);
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_dir) return false;
    const std::string cache = std::string(pw->pw_dir) + "/.cache";
    if (stat(pw->pw_dir, &st) == 0) {
        mkdir(cache.c_str(), 0700);  // a folder of the user's, as a start makes it
        if (mount("tmpfs", cache.c_str(), "tmpfs", 0, "mode=700") != 0) return false;
        if (chown(cache.c_str(), getuid(), getgid()) != 0) return false;
    }
    return true;
}

// Whether this machine gives a child process the namespaces above.
bool private_namespaces_available() {
    const pid_t child = fork();
    if (child == 0) _exit(enter_private_namespaces() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The user's runtime folder as the system makes it.
std::string make_runtime_folder(mode_t mode = 0700) {
    const std::string run = make_dir("/run/user/" + std::to_string(getuid()), mode);
    if (chown(run.c_str(), getuid(), getgid()) != 0) _exit(5);
    return run;
}

// Gives the user a fresh home, temporary and runtime folder in `world`
// (made under /tmp when empty) and returns it.
std::string give_private_folders(std::string world = {}) {
    if (world.empty()) {
        char templ[] = "/tmp/kronabel-lock-XXXXXX";
        world = mkdtemp(templ);
    } else {
        make_dir(world, 0700);
    }
    setenv("HOME", make_dir(world + "/home", 0700).c_str(), 1);
    setenv("TMPDIR", make_dir(world + "/tmp", 0700).c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_RUNTIME_DIR", make_dir(world + "/run", 0700).c_str(), 1);
    return world;
}

// In a child process: namespaces of its own (see above), then drops to
// nobody when running as root, and gives the user fresh private folders.
// Returns the folder that holds them.
std::string become_a_user_with_private_folders(const std::function<void()>& as_root = {}) {
    if (!enter_private_namespaces()) _exit(3);
    if (geteuid() == 0) {
        if (as_root) as_root();
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    }
    return give_private_folders();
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
    if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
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
            alarm(60);  // a start that hangs fails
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
                          LockCase{"runtime folder is a FIFO",
                                   [](const std::string& w, const std::string&) {
                                       rmdir((w + "/run").c_str());
                                       mkfifo((w + "/run").c_str(), 0600);
                                   },
                                   false, true, "/run"},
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
    if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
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

// Binds every one of the user's socket names as another user (nobody),
// as a squatter would; the names stay held while the process lives. One
// that never answers also fills each name's queue, so that a connection
// to it can never be made.
void squat_every_socket_name(bool never_answers = false) {
    if (seteuid(65534) != 0) _exit(4);
    for (int n = 0; n < 16; ++n) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string name = "kronabel-0-" + std::to_string(n);
        std::memcpy(addr.sun_path + 1, name.data(), name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
            listen(fd, never_answers ? 0 : 4) != 0)
            _exit(4);
        if (never_answers && connect(socket(AF_UNIX, SOCK_STREAM, 0),
                                     reinterpret_cast<sockaddr*>(&addr), length) != 0)
            _exit(4);
    }
    if (seteuid(0) != 0) _exit(4);
}

// The places the user id fixes, as a machine may have them.
struct FixedPlaces {
    const char* name;
    std::function<void()> setup;
    // Whether the runtime folder and the home's cache folder may hold the lock.
    bool runtime_used;
    bool home_used;
};

void PrintTo(const FixedPlaces& c, std::ostream* out) {
    *out << c.name;
}

std::string home_cache() {
    return std::string(getpwuid(getuid())->pw_dir) + "/.cache/kronabel";
}

const FixedPlaces kFixedPlaces[] = {
    {"runtime folder and home", [] { make_runtime_folder(); }, true, true},
    {"home alone", [] {}, false, true},
    {"runtime folder alone: the home's lock folder is a link",
     [] {
         make_runtime_folder();
         make_dir("/run/user/elsewhere", 0700);
         if (symlink("/run/user/elsewhere", home_cache().c_str()) != 0) _exit(5);
     },
     true, false},
    {"runtime folder open to others", [] { make_runtime_folder(0755); }, false, true},
};

class FixedLockPlaces : public ::testing::TestWithParam<FixedPlaces> {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
        if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
    }
};

// Whether `instance` holds a lock in `folder`.
bool holds(const SingleInstance& instance, const std::string& folder) {
    const auto& f = instance.folders();
    return std::find(f.begin(), f.end(), folder) != f.end();
}

// Whether the first start locked in exactly the fixed places it may use.
bool used_as_allowed(const SingleInstance& first, const FixedPlaces& c) {
    return holds(first, "/run/user/0") == c.runtime_used &&
           holds(first, home_cache()) == c.home_used;
}

// A start in another network namespace (which has a socket of its own)
// with another home, temporary and runtime folder still meets the first.
TEST_P(FixedLockPlaces, AStartInAnotherNetworkAndEnvironmentMeetsTheFirst) {
    const FixedPlaces& c = GetParam();
    EXPECT_EXIT(
        {
            if (!enter_private_namespaces()) _exit(3);
            const std::string world = give_private_folders();
            c.setup();
            SingleInstance first;
            give_private_folders(world + "/other");
            if (unshare(CLONE_NEWNET) != 0) _exit(3);
            SingleInstance second;
            _exit(!first.another_is_running() && used_as_allowed(first, c) &&
                          second.another_is_running()
                      ? 0
                      : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Another user holding every socket name gives no second window: the
// starts meet in the fixed places.
TEST_P(FixedLockPlaces, EverySocketNameTakenByAnotherUserStillGivesOneWindow) {
    const FixedPlaces& c = GetParam();
    EXPECT_EXIT(
        {
            if (!enter_private_namespaces()) _exit(3);
            const std::string world = give_private_folders();
            c.setup();
            squat_every_socket_name();
            SingleInstance first;
            give_private_folders(world + "/other");
            SingleInstance second;
            _exit(!first.another_is_running() && !first.unguarded() && first.socket_fd() < 0 &&
                          used_as_allowed(first, c) && second.another_is_running()
                      ? 0
                      : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Machines, FixedLockPlaces, ::testing::ValuesIn(kFixedPlaces),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

// With every socket name taken (by a squatter that never answers) and no
// fixed place that can hold a lock, the start neither waits for an answer
// nor trusts its environment's places alone: it refuses.
TEST(SingleInstance, NoSocketAndNoFixedPlaceIsUnguarded) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
    EXPECT_EXIT(
        {
            alarm(60);  // a start that hangs fails
            if (!enter_private_namespaces()) _exit(3);
            give_private_folders();
            make_dir("/run/user/elsewhere", 0700);
            if (symlink("/run/user/elsewhere", home_cache().c_str()) != 0) _exit(5);
            squat_every_socket_name(true);
            SingleInstance first;
            _exit(!first.another_is_running() && first.unguarded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A desktop session's environment names the fixed places themselves (its
// runtime folder is /run/user/UID, its cache folder in the password
// database's home): the start takes each lock file once and runs.
TEST(SingleInstance, AnEnvironmentNamingTheFixedPlacesDoesNotLockAgainstItself) {
    if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
    struct stat home {};
    if (stat(getpwuid(getuid())->pw_dir, &home) != 0) GTEST_SKIP() << "the user has no home";
    EXPECT_EXIT(
        {
            if (!enter_private_namespaces()) _exit(3);
            give_private_folders();
            const std::string run = make_runtime_folder();
            setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
            setenv("HOME", getpwuid(getuid())->pw_dir, 1);
            SingleInstance first;
            SingleInstance second;
            const auto& f = first.folders();
            const bool once = std::count(f.begin(), f.end(), run) == 1 &&
                              std::count(f.begin(), f.end(), home_cache()) == 1;
            _exit(!first.another_is_running() && !first.unguarded() && once &&
                          second.another_is_running()
                      ? 0
                      : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The open descriptors of this process.
int open_descriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// A program the running instance starts (a viewer of the manual) holds
// none of its locks: once the instance ends, the next start runs.
TEST(SingleInstance, AProgramItStartsHoldsNoLock) {
    if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
    EXPECT_EXIT(
        {
            become_a_user_with_private_folders();
            pid_t helper = -1;
            {
                SingleInstance first;
                if (first.another_is_running()) _exit(1);
                // The pipe ends at the program's start, once the copies
                // of the descriptors a fork made are gone.
                int started[2];
                if (pipe2(started, O_CLOEXEC) != 0) _exit(2);
                helper = fork();
                if (helper == 0) {
                    execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
                    _exit(127);
                }
                close(started[1]);
                char c;
                if (read(started[0], &c, 1) != 0) _exit(2);
                close(started[0]);
            }
            const bool refused = SingleInstance().another_is_running();
            kill(helper, SIGKILL);
            waitpid(helper, nullptr, 0);
            _exit(refused ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Starts that run and starts that are refused leave no descriptor open
// once they end, and close none that is not theirs.
TEST(SingleInstance, LeavesNoDescriptorAndClosesNoneOfAnother) {
    if (!private_namespaces_available()) GTEST_SKIP() << "no mount and network namespaces";
    EXPECT_EXIT(
        {
            const std::string world = become_a_user_with_private_folders();
            const int before = open_descriptors();
            {
                SingleInstance first;
                SingleInstance second;  // refused at the socket
                if (first.another_is_running() || !second.another_is_running()) _exit(1);
            }
            {
                // A second start whose own runtime and cache folders are
                // free, refused only at the temporary folder's lock.
                SingleInstance first({}, SingleInstance::Locks::FilesOnly);
                give_private_folders(world + "/other");
                setenv("TMPDIR", (world + "/tmp").c_str(), 1);
                std::optional<SingleInstance> second;
                second.emplace(std::string{}, SingleInstance::Locks::FilesOnly);
                if (!second->another_is_running()) _exit(2);
                // Descriptors of this process's own, in the numbers the
                // refused start let go.
                std::vector<int> mine;
                for (int i = 0; i < 8; ++i) mine.push_back(::open("/dev/null", O_RDONLY));
                second.reset();
                for (const int fd : mine)
                    if (fcntl(fd, F_GETFD) < 0) _exit(3);
                for (const int fd : mine) close(fd);
            }
            _exit(open_descriptors() == before ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kronabel::testing
