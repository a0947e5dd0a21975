#include <gtest/gtest.h>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>

#include <cstdlib>
#include <vector>

namespace {

// The descriptors this process was given by what started it (a build
// tool's lock, a job server's pipe) stay with it: a FUSE program a test
// mounts with would otherwise hold them as long as it runs, and past the
// test's end where a killed test leaves its mount behind.
void keep_inherited_descriptors_here() {
    std::vector<int> inherited;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* e = readdir(dir)) {
            const int fd = std::atoi(e->d_name);
            if (fd > 2 && fd != dirfd(dir)) inherited.push_back(fd);
        }
        closedir(dir);
    }
    for (const int fd : inherited)
        if (const int flags = fcntl(fd, F_GETFD); flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
    keep_inherited_descriptors_here();
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
