// Reads the details window of Kronabel open on this display: how many rows
// its list holds, which row is chosen and whether it stands in the middle
// third of the list, which rows are in view, the window's share of the
// screen's free area, and the texts of the chosen and the last row; and
// whether anything is cut at the window's DPI: the window within the free
// area, the summary as high as its lines in the window's message face, the
// rows as high as a line and the column as wide as each row in view, the
// last row in view wholly inside the list, the close button's caption
// inside the button. Prints one "key: value" line each; exit status 2
// where there is no window.
//   details_probe                       the details window
//   details_probe button TITLE TEXT     where the button TEXT of the window
//                                       TITLE stands: "X Y" on the screen
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "win32/wide.h"

using namespace kronabel;

namespace {

// The text of a row of another process's list view, through memory of
// that process.
std::wstring row_text(HWND list, int row) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return L"?";
    constexpr int kChars = 2048;
    auto* remote = static_cast<char*>(VirtualAllocEx(
        process, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    std::wstring text(kChars, L'\0');
    if (remote) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
        item.cchTextMax = kChars;
        WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        const auto n = static_cast<std::size_t>(SendMessageW(
            list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote)));
        ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), kChars * sizeof(wchar_t),
                          nullptr);
        text.resize(n);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}

// The rectangle of a row of another process's list view, in its client
// pixels.
RECT row_rect(HWND list, int row) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return {};
    void* remote = VirtualAllocEx(process, nullptr, sizeof r, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        WriteProcessMemory(process, remote, &r, sizeof r, nullptr);
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remote, &r, sizeof r, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return r;
}

// What the window's texts need in its message face at its DPI.
class Face {
  public:
    explicit Face(UINT dpi) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
            font_ = CreateFontIndirectW(&metrics.lfMessageFont);
        dc_ = GetDC(nullptr);
        old_ = SelectObject(dc_, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~Face() {
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
        if (font_) DeleteObject(font_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    int line_height() const {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return static_cast<int>(metrics.tmHeight);
    }
    int width(const std::wstring& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    }
    // The height `text` wraps to at `width`.
    int wrapped_height(const std::wstring& text, int width) const {
        RECT r{0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return static_cast<int>(r.bottom);
    }

  private:
    HFONT font_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

const char* yes_no(bool yes) {
    return yes ? "yes" : "no";
}

// Prints the middle of the button `text` of the window titled `title`.
int button_place(const wchar_t* title, const wchar_t* text) {
    HWND window = nullptr;
    for (int i = 0; i < 100 && !window; ++i, Sleep(100)) window = FindWindowW(nullptr, title);
    struct Search {
        const wchar_t* text;
        HWND found;
    } search{text, nullptr};
    if (window)
        EnumChildWindows(
            window,
            [](HWND child, LPARAM l) -> BOOL {
                auto* s = reinterpret_cast<Search*>(l);
                if (window_text(child) != s->text) return TRUE;
                s->found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::puts("no button");
        return 2;
    }
    RECT r;
    GetWindowRect(search.found, &r);
    std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"button") return button_place(argv[2], argv[3]);
    HWND window = nullptr;
    for (int i = 0; i < 100 && !window; ++i, Sleep(100))
        window = FindWindowW(nullptr, L"変換の詳細");
    HWND list = window ? FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    if (!list) {
        std::puts("no details window");
        return 2;
    }
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const int chosen = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int per_page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    const int last_in_view = std::min(rows, top + per_page) - 1;
    const bool middle =
        chosen >= 0 && chosen - top >= per_page / 3 && chosen - top < per_page - per_page / 3;
    const bool owner_data = GetWindowLongW(list, GWL_STYLE) & LVS_OWNERDATA;
    RECT outer;
    GetWindowRect(window, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& free = monitor.rcWork;
    const int width_share = static_cast<int>(
                  100.0 * (outer.right - outer.left) / (free.right - free.left) + 0.5),
              height_share = static_cast<int>(
                  100.0 * (outer.bottom - outer.top) / (free.bottom - free.top) + 0.5);
    const bool resizable = GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME;
    std::printf("rows: %d\n", rows);
    std::printf("owner data: %s\n", owner_data ? "yes" : "no");
    std::printf("chosen: %d\n", chosen + 1);
    std::printf("chosen in the middle: %s\n", middle ? "yes" : "no");
    std::printf("in view: %d-%d\n", top + 1, last_in_view + 1);
    std::printf("share: %d%% x %d%%\n", width_share, height_share);
    std::printf("resizable: %s\n", resizable ? "yes" : "no");
    std::printf("chosen row: %s\n", utf8(row_text(list, chosen)).c_str());
    std::printf("last row in view: %s\n", utf8(row_text(list, last_in_view)).c_str());

    const UINT dpi = GetDpiForWindow(window);
    const Face face(dpi);
    std::printf("dpi: %u\n", dpi);
    std::printf("within the free area: %s\n",
                yes_no(outer.left >= free.left && outer.top >= free.top &&
                       outer.right <= free.right && outer.bottom <= free.bottom));
    HWND summary = FindWindowExW(window, nullptr, L"Static", nullptr);
    RECT shown{};
    if (summary) GetClientRect(summary, &shown);
    const int needed = summary ? face.wrapped_height(window_text(summary), shown.right) : -1;
    std::printf("summary whole: %s (needs %d px, has %ld)\n",
                yes_no(summary && shown.bottom >= needed), needed, shown.bottom);
    // Each row in view as high as a line and within the column.
    const int column = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    int cut = 0, row_height = 0;
    for (int row = top; row <= last_in_view; ++row) {
        const RECT r = row_rect(list, row);
        row_height = r.bottom - r.top;
        cut += row_height < face.line_height() || face.width(row_text(list, row)) > column;
    }
    std::printf("rows in view whole: %s (%d cut; rows %d px, a line %d px)\n", yes_no(cut == 0),
                cut, row_height, face.line_height());
    RECT inside{};
    GetClientRect(list, &inside);
    const RECT last = row_rect(list, last_in_view);
    std::printf("last row in view inside the list: %s\n",
                yes_no(last.top >= 0 && last.bottom <= inside.bottom));
    HWND close = FindWindowExW(window, nullptr, L"Button", nullptr);
    RECT button{};
    if (close) GetClientRect(close, &button);
    const std::wstring caption = close ? window_text(close) : L"";
    std::printf("close button whole: %s\n", yes_no(close && face.width(caption) < button.right &&
                                                   face.line_height() < button.bottom));
    return 0;
}
