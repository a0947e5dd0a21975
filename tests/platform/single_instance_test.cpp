#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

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
    bool second_refused = true;  // false: the first start must merely run
    bool needs_other_user = false;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

std::string make_dir(const std::string& path, mode_t mode) {
    mkdir(path.c_str(), mode);
    chmod(path.c_str(), mode);
    return path;
}

// In a child process: drops to nobody when running as root, and gives the
// user a fresh home, temporary and runtime folder. Returns the folder that
// holds them.
std::string become_a_user_with_private_folders() {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    char templ[] = "/tmp/kronabel-lock-XXXXXX";
    const std::string world = mkdtemp(templ);
    setenv("HOME", make_dir(world + "/home", 0700).c_str(), 1);
    setenv("TMPDIR", make_dir(world + "/tmp", 0700).c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_RUNTIME_DIR", make_dir(world + "/run", 0700).c_str(), 1);
    return world;
}

class LockPlaces : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockPlaces, TwoStartsNeverBothRun) {
    const LockCase& c = GetParam();
    const bool root = geteuid() == 0;
    if (c.needs_other_user && !root) GTEST_SKIP() << "needs root to act as another user";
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
    EXPECT_EXIT(
        {
            const std::string world = become_a_user_with_private_folders();
            c.setup(world, hostile);
            SingleInstance first;
            SingleInstance second;
            const bool ok = !first.another_is_running() &&
                            (!c.second_refused || !first.folders().empty()) &&
                            second.another_is_running() == c.second_refused;
            if (!ok)
                fprintf(stderr, "first busy %d with %zu places, second busy %d\n",
                        first.another_is_running(), first.folders().size(),
                        second.another_is_running());
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    if (held >= 0) close(held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockPlaces,
    ::testing::Values(
        LockCase{"runtime folder unset",
                 [](const std::string&, const std::string&) { unsetenv("XDG_RUNTIME_DIR"); }},
        LockCase{
            "runtime folder not writable",
            [](const std::string& w, const std::string&) { chmod((w + "/run").c_str(), 0500); },
            true, true},
        LockCase{"lock path is a folder",
                 [](const std::string& w, const std::string&) {
                     make_dir(w + "/run/kronabel.lock", 0700);
                 }},
        LockCase{"lock path is a link",
                 [](const std::string& w, const std::string&) {
                     symlink((w + "/elsewhere").c_str(), (w + "/run/kronabel.lock").c_str());
                 }},
        LockCase{
            "runtime folder open to others",
            [](const std::string& w, const std::string&) { chmod((w + "/run").c_str(), 0777); }},
        LockCase{"fallback folder made by another user",
                 [](const std::string&, const std::string& hostile) {
                     unsetenv("XDG_RUNTIME_DIR");
                     setenv("TMPDIR", hostile.c_str(), 1);
                 },
                 true, true},
        LockCase{"another user cannot block the first start",
                 [](const std::string&, const std::string& hostile) {
                     unsetenv("XDG_RUNTIME_DIR");
                     unsetenv("HOME");
                     setenv("XDG_CACHE_HOME", "/nonexistent", 1);
                     setenv("TMPDIR", hostile.c_str(), 1);
                     // No private place at all: the program runs unlocked
                     // rather than being blocked by the other user's lock.
                 },
                 false, true}),
    [](const ::testing::TestParamInfo<LockCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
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

}  // namespace
}  // namespace kronabel::testing
