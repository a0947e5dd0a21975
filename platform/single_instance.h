#pragma once

#include <string>
#include <vector>

namespace kronabel {

// Holds the per-user lock that makes the running program the only
// instance. On POSIX: an abstract socket named by the user id, which does
// not depend on the environment and whose holder is checked to be the
// same user, and an flock on a file in each of the user's private folders
// (first those the user id fixes); on Windows a mutex in the session's
// Local namespace named by the user's security identifier. The kernel
// drops each when the process ends, however it ends, so a crashed instance
// never blocks the next start.
class SingleInstance {
  public:
    enum class Locks { All, FilesOnly };
    // Tries to take the lock. On POSIX it lives in `scope`, a folder
    // (empty: the user's socket and every private folder of the user's
    // that can hold it); on Windows `scope` is added to the mutex's name.
    explicit SingleInstance(const std::string& scope = {}, Locks locks = Locks::All);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether another instance holds the lock.
    bool another_is_running() const { return busy_; }
    // Whether no lock that every start of the user meets could be taken
    // (another user has taken the socket names and no place the user id
    // fixes can hold one): the program refuses to start rather than risk a
    // second window. With the file locks alone: whether none was taken.
    bool unguarded() const { return unguarded_; }

#ifndef _WIN32
    // The socket later starts ask: its descriptor, to watch, and the call
    // that answers what is waiting there.
    int socket_fd() const {
        return socket_;
    }
    void answer_pending() const;
#endif

    // The private folders the lock was taken in, first choice first: the
    // program's own files (the rename journal) live there.
    const std::vector<std::string>& folders() const {
        return folders_;
    }

  private:
#ifdef _WIN32
    void* mutex_ = nullptr;
#else
    std::vector<int> fds_;
    int socket_ = -1;
#endif
    std::vector<std::string> folders_;
    bool busy_ = false;
    bool unguarded_ = false;
};

#ifdef _WIN32
// The name of the user's mutex: the session's namespace, the user's
// security identifier, then `scope`.
std::wstring instance_mutex_name(const std::string& scope = {});
#else
// A folder for the user's lock.
struct LockPlace {
    enum class Kind { FixedByUser, FromEnvironment };
    // Whether the folder is made where it is missing: never, alone, or
    // with the folder it lies in.
    enum class Make { Never, Folder, WithParent };
    std::string folder;
    Kind kind;
    Make make;
    // Whether others must not even read it (else: not write it).
    bool others_shut_out = false;
};

// The places for the user's lock, in order: the ones the user id fixes
// (/run/user/UID, the cache folder in the password database's home), then
// $XDG_RUNTIME_DIR, the user's cache folder and a folder of the user's
// under the temporary folder. Each is used only where it is a folder of
// the user's that no one else can write, and not a link, as its opened
// descriptor shows.
std::vector<LockPlace> private_places();
#endif

}  // namespace kronabel
