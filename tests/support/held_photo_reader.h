#pragma once

// A platform's photo reader whose reads of dates are each held until the
// test lets that many through (or a while has passed, so that a window
// that waits for a read goes on): what a window does meanwhile shows.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/photo_reader.h"

namespace kronabel::testing {

template <typename Reader>
class HeldPhotoReader final : public PhotoReader {
  public:
    std::vector<PhotoDates> dates(const NativePath& folder,
                                  const std::vector<NativePath>& names) override {
        {
            std::unique_lock lock(mutex_);
            const int mine = ++asked_;
            changed_.wait_for(lock, std::chrono::seconds(10), [&] { return mine <= allowed_; });
        }
        return reader_.dates(folder, names);
    }
    // Lets the first `reads` reads through.
    void allow(int reads) {
        const std::lock_guard lock(mutex_);
        allowed_ = reads;
        changed_.notify_all();
    }
    // How many reads have begun.
    int asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    Reader reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int allowed_ = 0, asked_ = 0;
};

}  // namespace kronabel::testing
