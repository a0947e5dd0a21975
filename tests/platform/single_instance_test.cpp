#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(SingleInstance, RuntimeFolderIsPrivate) {
    TempFolder dir;
    const char* saved = getenv("XDG_RUNTIME_DIR");
    const std::string keep = saved ? saved : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", dir.path().c_str(), 1);
    const std::string folder = runtime_folder();
    EXPECT_EQ(folder, dir.path() + "/kronabel-" + std::to_string(getuid()));
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    unsetenv("TMPDIR");
    if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

}  // namespace
}  // namespace kronabel::testing
