#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/native_name.h"

namespace kronabel {

struct Win32Photo;

// The photo under the pointer or the cursor of a file list, in a tip
// window beside the main window on the list's side: shown once the pointer has rested on a name, or
// the list's cursor moved to one; gone when the pointer leaves the list,
// the wheel turns, a button is pressed or a run begins. Each picture is
// decoded on a thread of its own, and one that arrives after the pointer
// or cursor moved on is dropped. The tip's window text names the file
// shown ("photo NAME"); its caption gives the whole name first, then the
// date taken and the size.
class PhotoTip {
  public:
    static constexpr int kSide = 256;
    PhotoTip();
    ~PhotoTip();
    PhotoTip(const PhotoTip&) = delete;
    PhotoTip& operator=(const PhotoTip&) = delete;

    // Shows the photos of the list box's rows: `file_of_row` names each
    // row's file (empty: none), `cursor` is the row of the list's cursor;
    // `shown` is called each time a photo of the list shows.
    void watch(HWND list, std::function<NativePath(int)> file_of_row, std::function<int()> cursor,
               std::function<void()> shown);
    // Whether the tip shows the photo of `list`'s `row` now.
    bool showing(HWND list, int row) const;
    void set_running(bool running);
    HWND window() const { return window_; }

  private:
    struct Watched {
        HWND list;
        std::function<NativePath(int)> file_of_row;
        std::function<int()> cursor;
        std::function<void()> shown;
        PhotoTip* tip;
        int hover_row = -1;
    };
    static LRESULT CALLBACK list_procedure(HWND list, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                           DWORD_PTR watched);
    static LRESULT CALLBACK tip_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT list_message(Watched& watched, UINT message, WPARAM w, LPARAM l);
    void request(Watched& watched, int row);
    void arrived(unsigned ticket, std::unique_ptr<Win32Photo> photo);
    void hide();
    void paint();

    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<std::unique_ptr<Watched>> lists_;
    Watched* asked_ = nullptr;
    int asked_row_ = -1;
    std::wstring asked_name_;
    unsigned ticket_ = 0;
    bool running_ = false;
    std::unique_ptr<Win32Photo> shown_;
};

}  // namespace kronabel
