#pragma once

#include <string>
#include <vector>

namespace kronabel {

// Holds the per-user lock that makes the running program the only
// instance. On POSIX: an abstract socket named by the user id, which does
// not depend on the environment and whose holder is checked to be the
// same user, and an flock on a file in each of the user's private folders;
// on Windows a named mutex in the session's Local namespace. The kernel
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
    // Whether no lock at all could be taken (another user has taken the
    // socket names and no private folder can hold one): the program
    // refuses to start rather than risk a second window.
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

#ifndef _WIN32
// The places for the user's lock, in order: $XDG_RUNTIME_DIR, the user's
// cache folder, a folder of the user's under the temporary folder. Each
// is used only where it is a folder of the user's that no one else can
// write, and not a link, as its opened descriptor shows.
std::vector<std::string> private_places();
#endif

}  // namespace kronabel
