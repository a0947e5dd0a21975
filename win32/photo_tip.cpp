/*
 * Pops up a picture of the file in a list row when the pointer rests on the row or a key moves the
 * cursor to it. Each watched list is subclassed, and its messages either ask for a picture or hide
 * the one shown. Asking starts a thread that decodes the file and posts the result to the tip's
 * window, so all state and drawing stay on the window's own thread. Every request and every hiding
 * takes a new ticket number, by which a picture that comes too late is known and dropped.
 */
#include "photo_tip.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <thread>

#include "photo_decode.h"

namespace kronabel {

namespace {

constexpr UINT kRestMs = 300;
// Posted by the decoding thread, with the ticket in wParam and an owning pointer to the Win32Photo
// in lParam.
constexpr UINT kArrived = WM_APP + 25;
constexpr int kMargin = 4;
constexpr int kCaptionLine = 18;
const wchar_t* const kTipClass = L"KronabelPhotoTip";

// The row at a point in client coordinates, or -1 outside the list's client area. The check
// against the count also gives -1 for an empty list.
int row_at(HWND list, LPARAM point) {
    const auto hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
    const int row = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
    const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    return row >= 0 && row < rows ? row : -1;
}

// LB_GETTEXTLEN leaves out the closing null, which LB_GETTEXT writes over the string's own
// terminator. An error or an empty row gives an empty string.
std::wstring row_text(HWND list, int row) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

}  // namespace

PhotoTip::PhotoTip() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = tip_procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTipClass;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RegisterClassW(&wc);
    // Created hidden, with a size that `arrived` replaces before showing it. It must not take the
    // activation, since a list that loses the focus hides the tip.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTipClass,
                              L"photo", WS_POPUP | WS_BORDER, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // Messages sent during CreateWindowExW come before this is set, which is why `tip_procedure`
    // tests for null.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"MS UI Gothic");
}

PhotoTip::~PhotoTip() {
    // The lists may outlive the tip, and each subclass holds a pointer to its Watched, so they are
    // detached before anything is destroyed. The id 25 has to match the one in `watch`.
    for (const auto& w : lists_) RemoveWindowSubclass(w->list, list_procedure, 25);
    // A decode still running then fails to post its picture and frees it.
    DestroyWindow(window_);
    DeleteObject(font_);
}

// Each Watched is allocated by itself because the subclass keeps its address, which must not
// change when the vector grows. The subclass installed last is called first, so a list that also
// has a NameListBox must be watched after that is made: it answers WM_MOUSEMOVE and WM_LBUTTONDOWN
// without passing them on.
void PhotoTip::watch(HWND list, std::function<NativePath(int)> file_of_row,
                     std::function<int()> cursor, std::function<void()> shown) {
    lists_.push_back(std::make_unique<Watched>(
        Watched{list, std::move(file_of_row), std::move(cursor), std::move(shown), this}));
    SetWindowSubclass(list, list_procedure, 25, reinterpret_cast<DWORD_PTR>(lists_.back().get()));
}

LRESULT CALLBACK PhotoTip::list_procedure(HWND list, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                          DWORD_PTR data) {
    auto& watched = *reinterpret_cast<Watched*>(data);
    (void)list;
    return watched.tip->list_message(watched, message, w, l);
}

LRESULT PhotoTip::list_message(Watched& watched, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_MOUSEMOVE: {
            const int row = row_at(watched.list, l);
            // Once this list's picture has been asked for, moves within the row change nothing.
            // Until then each move starts the wait again, as a tracking request yields only one
            // WM_MOUSEHOVER. This also brings the picture back on the same row after something has
            // hidden it.
            if (row != watched.hover_row || asked_ != &watched) {
                if (row != watched.hover_row) hide();
                watched.hover_row = row;
                // Rest there for a moment: the list hears WM_MOUSEHOVER.
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_HOVER | TME_LEAVE;
                track.hwndTrack = watched.list;
                track.dwHoverTime = kRestMs;
                TrackMouseEvent(&track);
            }
        } break;
        case WM_MOUSEHOVER:
            // A row already asked for is not decoded again, even if its file gave no picture.
            if (watched.hover_row >= 0 && (asked_ != &watched || asked_row_ != watched.hover_row))
                request(watched, watched.hover_row);
            break;
        case WM_MOUSELEAVE:
            watched.hover_row = -1;
            hide();
            break;
        case WM_MOUSEWHEEL:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_KILLFOCUS:
            // With no row remembered, the next move counts as entering a new one, whatever row has
            // come under the pointer.
            watched.hover_row = -1;
            hide();
            break;
        case WM_KEYDOWN: {
            // The cursor's move by the key: its photo is asked for.
            const int before = watched.cursor();
            // The list has to handle the key between the two readings of the cursor. The result is
            // returned from here, since going on to the common call at the end would handle the
            // key twice.
            const LRESULT result = DefSubclassProc(watched.list, message, w, l);
            const int after = watched.cursor();
            if (after != before && after >= 0)
                request(watched, after);
            else if (after != before)
                hide();
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(watched.list, message, w, l);
}

// The new ticket makes a decode still under way stale, so its picture cannot pop up after the
// hiding.
void PhotoTip::hide() {
    ++ticket_;
    asked_ = nullptr;
    asked_row_ = -1;
    ShowWindow(window_, SW_HIDE);
}

// While running, requests are refused and arriving pictures dropped. Nothing is shown again by
// itself afterwards; the next rest of the pointer or move of the cursor asks anew.
void PhotoTip::set_running(bool running) {
    running_ = running;
    if (running) hide();
}

void PhotoTip::request(Watched& watched, int row) {
    if (running_) return;
    const unsigned ticket = ++ticket_;
    ShowWindow(window_, SW_HIDE);
    asked_ = &watched;
    asked_row_ = row;
    // Kept now because the row may hold another name, or be gone, by the time the picture arrives.
    asked_name_ = row_text(watched.list, row);
    const NativePath file = watched.file_of_row(row);
    if (file.empty()) return;
    HWND to = window_;
    // The thread holds only copies and the window handle, never `this`, so the tip may be
    // destroyed while it runs.
    std::thread([file, ticket, to] {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        auto photo = std::make_unique<Win32Photo>(decode_photo(file, kSide));
        // Only a successful CoInitializeEx may be balanced. The decoder's COM objects are already
        // released when `decode_photo` returns.
        if (SUCCEEDED(com)) CoUninitialize();
        // If posting fails, the unique_ptr still owns the picture and frees it. After success the
        // window may already have used and deleted it, so nothing here may touch it but `release`,
        // which only lets go of the pointer.
        if (PostMessageW(to, kArrived, ticket, reinterpret_cast<LPARAM>(photo.get())))
            photo.release();  // the tip's window owns it now
    }).detach();
}

void PhotoTip::arrived(unsigned ticket, std::unique_ptr<Win32Photo> photo) {
    // A picture for a row the pointer or cursor has left is dropped.
    if (ticket != ticket_ || running_ || !asked_ || photo->pixels.empty()) return;
    HWND list = asked_->list;
    if (!IsWindowVisible(list)) return;
    shown_ = std::move(photo);
    // The whole name, which the list may cut short, above the date and size.
    shown_->caption = shown_->caption.empty() ? asked_name_ : asked_name_ + L"\n" + shown_->caption;
    // As wide as the picture or its caption's widest line, whichever is
    // wider; a line of caption for each of its lines.
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_);
    RECT text{};
    // With DT_CALCRECT this draws nothing and only measures, in the font that `paint` uses.
    DrawTextW(dc, shown_->caption.c_str(), -1, &text, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    const int lines =
        1 + static_cast<int>(std::count(shown_->caption.begin(), shown_->caption.end(), L'\n'));
    // A picture 200 × 150 over two lines, the wider 250, makes a window of 258 + 8 = 266 by 150 +
    // 36 + 8 = 194.
    const int width = std::max<int>(shown_->width, text.right + 8) + 2 * kMargin;
    const int height = shown_->height + lines * kCaptionLine + 2 * kMargin;
    RECT item{}, bounds{}, frame{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(asked_row_),
                 reinterpret_cast<LPARAM>(&item));
    GetWindowRect(list, &bounds);
    GetWindowRect(GetAncestor(list, GA_ROOT), &frame);
    POINT row_top{0, item.top};
    ClientToScreen(list, &row_top);
    // Level with the row, outside the window on the list's side, so that
    // it covers none of the window's controls; where the screen has no
    // room there, just beside the list.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(list, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcWork;
    // The list's side is found by comparing the centres. With the window from 100 to 900 and the
    // list from 110 to 400, the tip goes left: a width of 266 gives x = -170, off a screen that
    // starts at 0, so it moves to 404, just right of the list.
    const bool left_side = (bounds.left + bounds.right) / 2 < (frame.left + frame.right) / 2;
    int x = left_side ? frame.left - width - 4 : frame.right + 4;
    if (x < screen.left || x + width > screen.right)
        x = left_side ? bounds.right + 4 : bounds.left - width - 4;
    // Moved up where it would pass the bottom: a row at 1000 with a height of 194 and a work area
    // ending at 1040 gives 846. The top and left limits come last, so a tip too large for the
    // screen still shows its top left corner.
    int y = std::min<int>(row_top.y, screen.bottom - height);
    y = std::max<int>(y, screen.top);
    x = std::max<int>(x, screen.left);
    SetWindowTextW(window_, (L"photo " + asked_name_).c_str());
    SetWindowPos(window_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window_, nullptr, TRUE);
    // The caption shows the whole name: the list's own tip for it goes.
    if (asked_->shown) asked_->shown();
}

bool PhotoTip::showing(HWND list, int row) const {
    // The row is recorded as soon as its picture is asked for, so the window's visibility tells
    // whether the picture has come.
    return asked_ && asked_->list == list && asked_row_ == row && IsWindowVisible(window_);
}

void PhotoTip::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (shown_ && !shown_->pixels.empty()) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = shown_->width;
        info.bmiHeader.biHeight = -shown_->height;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The caption may be wider than the picture, which is then centred: 200 in a client area
        // of 264 starts at 32.
        const int left = (client.right - shown_->width) / 2;
        SetDIBitsToDevice(dc, left, kMargin, static_cast<DWORD>(shown_->width),
                          static_cast<DWORD>(shown_->height), 0, 0, 0,
                          static_cast<UINT>(shown_->height), shown_->pixels.data(), &info,
                          DIB_RGB_COLORS);
        RECT caption{0, kMargin + shown_->height, client.right, client.bottom};
        HGDIOBJ old = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawTextW(dc, shown_->caption.c_str(), -1, &caption, DT_CENTER | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    EndPaint(window_, &ps);
}

LRESULT CALLBACK PhotoTip::tip_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<PhotoTip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case kArrived: {
            // Taken into ownership before anything else, so the picture is freed even when there
            // is no tip object or `arrived` drops it.
            std::unique_ptr<Win32Photo> photo(reinterpret_cast<Win32Photo*>(l));
            if (self) self->arrived(static_cast<unsigned>(w), std::move(photo));
            return 0;
        }
        case WM_PAINT:
            if (self) {
                self->paint();
                return 0;
            }
            break;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            // Clicks pass through the tip to the window under it.
            return HTTRANSPARENT;
        case WM_NCDESTROY:
            // Messages after this find no object and get the default handling.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace kronabel
