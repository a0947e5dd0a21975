#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "single_instance.h"

namespace kronabel {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? value : "";
}

std::string home() {
    if (auto h = env("HOME"); !h.empty()) return h;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// A descriptor of `path` if it is a folder of this user's that no one
// else can write and not a link; else -1.
int open_private_folder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 022) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::vector<std::string> private_places() {
    std::vector<std::string> places;
    if (auto runtime = env("XDG_RUNTIME_DIR"); !runtime.empty()) places.push_back(runtime);
    std::string cache = env("XDG_CACHE_HOME");
    if (cache.empty() && !home().empty()) cache = home() + "/.cache";
    if (!cache.empty()) {
        mkdir(cache.c_str(), 0700);
        places.push_back(cache + "/kronabel");
    }
    const std::string tmp = env("TMPDIR");
    places.push_back((tmp.empty() ? "/tmp" : tmp) + "/kronabel-" + std::to_string(getuid()));
    return places;
}

SingleInstance::SingleInstance(const std::string& scope) {
    const auto places = scope.empty() ? private_places() : std::vector<std::string>{scope};
    // The lock is taken in every place that can hold it, so that two
    // starts that see different places (one with a runtime folder, one
    // without) still meet in one of them. All take them in the same order
    // and give up at the first that is held, so that of two racing starts
    // one always runs.
    for (const auto& place : places) {
        mkdir(place.c_str(), 0700);  // where it is missing; an existing one is checked below
        const int dir = open_private_folder(place);
        if (dir < 0) continue;
        const int fd =
            openat(dir, "kronabel.lock", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        ::close(dir);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
            ::close(fd);
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            if (!held) continue;
            busy_ = true;
            for (const int taken : fds_) ::close(taken);
            fds_.clear();
            folders_.clear();
            return;
        }
        fds_.push_back(fd);
        folders_.push_back(place);
    }
}

SingleInstance::~SingleInstance() {
    for (const int fd : fds_) ::close(fd);
}

}  // namespace kronabel
