/*
 * Reads photo dates on one worker thread and delivers them through a message-only window, whose
 * procedure runs on the thread that made the reader. A request waits in a single slot guarded by
 * the mutex, and its number is compared with the latest one both while it is read and when its
 * dates arrive. The thread that made the reader must therefore dispatch messages, and must also
 * destroy it.
 */
#include "background_photo_reader.h"

#include <memory>

namespace kronabel {

namespace {

constexpr UINT kArrived = WM_APP + 26;
const wchar_t* const kClass = L"KronabelPhotoDates";

}  // namespace

// A read's dates on their way to the window's thread.
struct BackgroundPhotoReader::Arrival {
    unsigned number;
    std::vector<PhotoDates> dates;
    std::function<void(std::vector<PhotoDates>)> done;
};

BackgroundPhotoReader::BackgroundPhotoReader(PhotoReader& reader) : reader_(reader) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);  // fails harmlessly when a reader made it before
    window_ =
        CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    // Lets the static procedure find its reader.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Started last, since work() uses the window.
    thread_ = std::thread([this] { work(); });
}

BackgroundPhotoReader::~BackgroundPhotoReader() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        // Makes the read still going see itself as replaced, so that the join is not kept waiting
        // for a whole folder.
        ++latest_;
    }
    asked_.notify_all();
    thread_.join();
    // Dates that arrived too late are let go with the window.
    MSG m;
    // Only after the join can no further arrival be posted. Those still queued would never reach
    // the procedure, so they are deleted here.
    while (PeekMessageW(&m, window_, kArrived, kArrived, PM_REMOVE))
        delete reinterpret_cast<Arrival*>(m.lParam);
    DestroyWindow(window_);
}

std::vector<PhotoDates> BackgroundPhotoReader::dates(const NativePath& folder,
                                                     const std::vector<NativePath>& names) {
    // Runs on the caller's thread and holds it up, possibly while work() is using the same reader.
    return reader_.dates(folder, names);
}

PhotoPreview BackgroundPhotoReader::preview(const NativePath& file, int side) {
    return reader_.preview(file, side);
}

void BackgroundPhotoReader::read_dates(const NativePath& folder,
                                       const std::vector<NativePath>& names,
                                       const std::function<void(std::vector<PhotoDates>)>& done) {
    // Without a window no arrival could be delivered, so the base class handles the read.
    if (!window_) {
        PhotoReader::read_dates(folder, names, done);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // A read not yet begun is simply replaced.
        next_ = Request{++latest_, folder, names, done};
    }
    asked_.notify_all();
}

void BackgroundPhotoReader::work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            // The condition is checked before waiting as well, so a request made while the thread
            // was busy is not missed.
            asked_.wait(lock, [this] { return ending_ || next_; });
            if (ending_) return;
            request = std::move(*next_);
            next_.reset();
        }
        const unsigned number = request.number;
        // Read without the lock, so that read_dates can replace it meanwhile: if read 3 is going
        // and read 4 is asked for, latest_ becomes 4 and read 3 gives up.
        auto dates = dates_unless_replaced(reader_, request.folder, request.names,
                                           [this, number] { return latest_ != number; });
        if (!dates) continue;
        auto arrival =
            std::make_unique<Arrival>(Arrival{number, std::move(*dates), std::move(request.done)});
        // If posting fails, the arrival is still owned here and is freed.
        if (PostMessageW(window_, kArrived, 0, reinterpret_cast<LPARAM>(arrival.get())))
            arrival.release();  // the window's thread owns it now
    }
}

LRESULT CALLBACK BackgroundPhotoReader::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != kArrived) return DefWindowProcW(window, message, w, l);
    // Takes the arrival over from the message, so it is freed whether its dates are used or
    // dropped.
    const std::unique_ptr<Arrival> arrival(reinterpret_cast<Arrival*>(l));
    auto* self = reinterpret_cast<BackgroundPhotoReader*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Dates of a read a newer one has replaced are dropped.
    if (self && arrival->number == self->latest_) arrival->done(std::move(arrival->dates));
    return 0;
}

}  // namespace kronabel
