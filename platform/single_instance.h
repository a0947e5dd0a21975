#pragma once

#include <string>

namespace kronabel {

// Holds the per-user lock that makes the running program the only
// instance. The kernel drops the lock when the process ends, however it
// ends, so a crashed instance never blocks the next start.
class SingleInstance {
  public:
    // Tries to take the lock in `folder` (empty: the user's runtime
    // folder).
    explicit SingleInstance(const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether another instance holds the lock. Where no lock can be made
    // at all (no private folder), the program runs rather than refusing.
    bool another_is_running() const { return busy_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
};

// The user's runtime folder: $XDG_RUNTIME_DIR, else a private folder of
// the user's under the temporary folder.
std::string runtime_folder();

}  // namespace kronabel
