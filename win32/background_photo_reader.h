#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "core/photo_reader.h"

namespace kronabel {

// A photo reader for the window: the dates of a listing are read on a
// thread of its own and handed back on the window's thread (the thread
// that made this reader) through a message, so that the window takes
// input while a folder of many photos is read. A newer read stops one
// still going. The rest is asked of `reader` as it is.
class BackgroundPhotoReader final : public PhotoReader {
  public:
    explicit BackgroundPhotoReader(PhotoReader& reader);
    // Stops the read still going and waits for its thread.
    ~BackgroundPhotoReader() override;
    BackgroundPhotoReader(const BackgroundPhotoReader&) = delete;
    BackgroundPhotoReader& operator=(const BackgroundPhotoReader&) = delete;

    std::vector<PhotoDates> dates(const NativePath& folder,
                                  const std::vector<NativePath>& names) override;
    void read_dates(const NativePath& folder, const std::vector<NativePath>& names,
                    const std::function<void(std::vector<PhotoDates>)>& done) override;
    PhotoPreview preview(const NativePath& file, int side) override;

  private:
    struct Request {
        unsigned number;
        NativePath folder;
        std::vector<NativePath> names;
        std::function<void(std::vector<PhotoDates>)> done;
    };
    struct Arrival;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void work();

    PhotoReader& reader_;
    // The number of the latest read: any other still going stops.
    std::atomic<unsigned> latest_{0};
    HWND window_ = nullptr;  // message-only: where the dates arrive
    std::mutex mutex_;
    std::condition_variable asked_;
    std::optional<Request> next_;  // the read waiting for the thread
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace kronabel
