#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "single_instance.h"

namespace kronabel {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    std::string path = value && *value == '/' ? value : "";
    // "/run/user/1000/" names the same folder as "/run/user/1000", but a
    // trailing slash would make the open below follow a link.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The home folder the password database gives the user, whatever $HOME
// says.
std::string passwd_home() {
    const passwd* pw = getpwuid(getuid());
    std::string path = pw && pw->pw_dir && *pw->pw_dir == '/' ? pw->pw_dir : "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string home() {
    if (auto h = env("HOME"); !h.empty()) return h;
    return passwd_home();
}

// A descriptor of `place` if it is a folder of this user's that no one
// else can write (nor, where asked, read) and not a link; else -1.
int open_private_folder(const LockPlace& place) {
    const int fd = ::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    const mode_t refused = place.others_shut_out ? 077 : 022;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & refused) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// --- The user's abstract socket: "\0kronabel-UID-N". Another user can bind
// a name first; its holder is then seen to be someone else, and the next
// number is tried. All starts of one user try the numbers in order and stop
// at the first that one of theirs holds.

constexpr int kSocketNames = 16;

sockaddr_un socket_name(int n, socklen_t& length) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = "kronabel-" + std::to_string(getuid()) + "-" + std::to_string(n);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return addr;
}

enum class Holder { Ours, Someone, Unknown };

// Who holds the bound name: a connection to it tells its user.
Holder holder_of(const sockaddr_un& addr, socklen_t length) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return Holder::Unknown;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0) {
            ucred cred{};
            socklen_t size = sizeof cred;
            const bool known = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0;
            ::close(fd);
            if (known) return cred.uid == getuid() ? Holder::Ours : Holder::Someone;
            return Holder::Unknown;
        }
        ::close(fd);
        // Bound but not listening yet (a start racing this one), or its
        // queue is full for a moment: ask again shortly.
        usleep(2000);
    }
    return Holder::Unknown;
}

enum class SocketLock { Taken, Held, Unavailable };

SocketLock take_socket(int& out) {
    for (int n = 0; n < kSocketNames; ++n) {
        socklen_t length = 0;
        const sockaddr_un addr = socket_name(n, length);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return SocketLock::Unavailable;
        if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0) {
            if (listen(fd, 64) != 0) {
                ::close(fd);
                return SocketLock::Unavailable;
            }
            out = fd;
            return SocketLock::Taken;
        }
        const int err = errno;
        ::close(fd);
        if (err != EADDRINUSE) return SocketLock::Unavailable;
        // Taken by one of ours: that instance runs. Taken by another user,
        // or by something that never answers: not ours, try the next.
        if (holder_of(addr, length) == Holder::Ours) return SocketLock::Held;
    }
    return SocketLock::Unavailable;
}

}  // namespace

std::vector<LockPlace> private_places() {
    const std::string uid = std::to_string(getuid());
    std::vector<LockPlace> places;
    // First the places the user id alone fixes, which every start of the
    // user on this machine finds whatever its environment: the runtime
    // folder the system made for the user (never made here), and the
    // cache folder in the home the password database names.
    using Kind = LockPlace::Kind;
    using Make = LockPlace::Make;
    places.push_back({"/run/user/" + uid, Kind::FixedByUser, Make::Never, true});
    if (const std::string fixed_home = passwd_home(); !fixed_home.empty())
        places.push_back({fixed_home + "/.cache/kronabel", Kind::FixedByUser, Make::WithParent});
    // Then the ones this start's environment names.
    if (auto runtime = env("XDG_RUNTIME_DIR"); !runtime.empty())
        places.push_back({runtime, Kind::FromEnvironment, Make::Folder});
    std::string cache = env("XDG_CACHE_HOME");
    if (cache.empty() && !home().empty()) cache = home() + "/.cache";
    if (!cache.empty())
        places.push_back({cache + "/kronabel", Kind::FromEnvironment, Make::WithParent});
    const std::string tmp = env("TMPDIR");
    places.push_back(
        {(tmp.empty() ? "/tmp" : tmp) + "/kronabel-" + uid, Kind::FromEnvironment, Make::Folder});
    return places;
}

SingleInstance::SingleInstance(const std::string& scope, Locks locks) {
    if (scope.empty() && locks == Locks::All) {
        const SocketLock socket = take_socket(socket_);
        if (socket == SocketLock::Held) {
            busy_ = true;
            return;
        }
    }
    const auto places = scope.empty()
                            ? private_places()
                            : std::vector<LockPlace>{{scope, LockPlace::Kind::FromEnvironment,
                                                      LockPlace::Make::Folder}};
    // The lock is taken in every place that can hold it, so that two
    // starts that see different places (one with a runtime folder, one
    // without) still meet in one of them. All take them in the same order
    // and give up at the first that is held, so that of two racing starts
    // one always runs.
    std::vector<std::pair<dev_t, ino_t>> taken_files;
    bool fixed_taken = false;
    for (const auto& place : places) {
        // Where missing; an existing one is checked below.
        if (place.make == LockPlace::Make::WithParent)
            mkdir(place.folder.substr(0, place.folder.rfind('/')).c_str(), 0700);
        if (place.make != LockPlace::Make::Never) mkdir(place.folder.c_str(), 0700);
        const int dir = open_private_folder(place);
        if (dir < 0) continue;
        // Not blocking: a FIFO put in the lock's place must not hold the
        // start.
        const int fd = openat(dir, "kronabel.lock",
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        ::close(dir);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
            ::close(fd);
            continue;
        }
        // A place that is one taken already under another name (the
        // environment's runtime folder is mostly the system's): its lock
        // is held, by this start.
        if (std::find(taken_files.begin(), taken_files.end(), std::pair{st.st_dev, st.st_ino}) !=
            taken_files.end()) {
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
            if (socket_ >= 0) ::close(socket_);
            socket_ = -1;
            return;
        }
        fds_.push_back(fd);
        folders_.push_back(place.folder);
        taken_files.emplace_back(st.st_dev, st.st_ino);
        fixed_taken = fixed_taken || place.kind == LockPlace::Kind::FixedByUser;
    }
    // Without the socket (another user holds every name of it) only a lock
    // in a place the user id fixes meets every other start; a lock in a
    // place of this environment's alone would let a start with another
    // environment open a second window.
    const bool socket_tried = scope.empty() && locks == Locks::All;
    unguarded_ = socket_ < 0 && (socket_tried ? !fixed_taken : fds_.empty());
}

void SingleInstance::answer_pending() const {
    // A later start learns who holds the name from the connection itself;
    // nothing is said on it.
    if (socket_ < 0) return;
    for (int fd; (fd = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) ::close(fd);
}

SingleInstance::~SingleInstance() {
    for (const int fd : fds_) ::close(fd);
    if (socket_ >= 0) ::close(socket_);
}

}  // namespace kronabel
