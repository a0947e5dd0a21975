#pragma once

#include <string>

namespace kronabel {

// Holds the per-user lock that makes the running program the only
// instance: an flock on a file in the user's runtime folder on POSIX, a
// named mutex in the session's Local namespace on Windows. The kernel
// drops either when the process ends, however it ends, so a crashed
// instance never blocks the next start.
class SingleInstance {
  public:
    // Tries to take the lock. On POSIX it lives in `scope`, a folder
    // (empty: the user's runtime folder); on Windows `scope` is added to
    // the mutex's name.
    explicit SingleInstance(const std::string& scope = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether another instance holds the lock. Where no lock can be made
    // at all (no private folder), the program runs rather than refusing.
    bool another_is_running() const { return busy_; }

  private:
#ifdef _WIN32
    void* mutex_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool busy_ = false;
};

#ifndef _WIN32
// The user's runtime folder: $XDG_RUNTIME_DIR, else a private folder of
// the user's under the temporary folder.
std::string runtime_folder();
#endif

}  // namespace kronabel
