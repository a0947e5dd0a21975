#pragma once

#include <string>
#include <vector>

namespace kronabel {

// Holds the per-user lock that makes the running program the only
// instance: an flock on a file in each of the user's private folders on
// POSIX, a named mutex in the session's Local namespace on Windows. The
// kernel drops either when the process ends, however it ends, so a crashed
// instance never blocks the next start.
class SingleInstance {
  public:
    // Tries to take the lock. On POSIX it lives in `scope`, a folder
    // (empty: every private folder of the user's that can hold it); on
    // Windows `scope` is added to the mutex's name.
    explicit SingleInstance(const std::string& scope = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether another instance holds the lock. Where no lock can be made
    // at all (no private folder), the program runs rather than refusing.
    bool another_is_running() const { return busy_; }

    // The private folders the lock was taken in, first choice first: the
    // program's own files (the rename journal) live there.
    const std::vector<std::string>& folders() const { return folders_; }

  private:
#ifdef _WIN32
    void* mutex_ = nullptr;
#else
    std::vector<int> fds_;
#endif
    std::vector<std::string> folders_;
    bool busy_ = false;
};

#ifndef _WIN32
// The places for the user's lock, in order: $XDG_RUNTIME_DIR, the user's
// cache folder, a folder of the user's under the temporary folder. Each
// is used only where it is a folder of the user's that no one else can
// write, and not a link, as its opened descriptor shows.
std::vector<std::string> private_places();
#endif

}  // namespace kronabel
