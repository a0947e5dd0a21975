// Measures the main window of Kronabel open on this display: the place and
// size of each control against the layout table at the window's DPI, and
// the inner area below the menu bar. Prints a line for each control more
// than a pixel out of place, then "N controls, M out of place"; the exit
// status is the count out of place (2 where there is no window).
//   layout_probe.exe state
// prints instead what the window's controls show, one "name: value" line
// each (in UTF-8), as the user reads them: the pattern box's text and its
// chosen row, the rows of the lists, the drive list's text, the control
// with the keyboard focus, and the pixel places a test clicks at.
//   layout_probe.exe manual
// measures the open quick manual: whether its hints show every line their
// text wraps to in the layout's face at the window's DPI, above the
// warning.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "layout/main_layout.h"
#include "layout/small_windows.h"
#include "win32/control_ids.h"
#include "win32/wide.h"

using namespace kronabel;

namespace {

bool within_a_pixel(int actual, int expected) {
    return std::abs(actual - expected) <= 1;
}

void print_line(const char* name, const std::wstring& value) {
    const std::string text = utf8(value);
    std::printf("%s: %s\n", name, text.c_str());
}

// A message to the program's window that gives up after 5 s (-1), so that
// a program that does not answer fails the check instead of stopping it.
LRESULT ask(HWND w, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

std::wstring text_of(HWND w) {
    const auto length = ask(w, WM_GETTEXTLENGTH);
    if (length < 0) return L"(no answer)";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got = ask(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    return text;
}

// The rows of a list box, separated by " / ".
std::wstring rows_of(HWND list) {
    std::wstring rows;
    const auto count = ask(list, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = ask(list, LB_GETTEXTLEN, static_cast<WPARAM>(i));
        std::wstring row(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const auto got =
            ask(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row.data()));
        row.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
        rows += (i ? L" / " : L"") + row;
    }
    return rows;
}

// What the controls show.
int print_state(HWND main) {
    const auto item = [&](ControlId id) {
        return GetDlgItem(main, kWin32ControlBase + static_cast<int>(id));
    };
    for (const auto& [name, id] :
         {std::pair{"Combo1", ControlId::Combo1}, std::pair{"Drive1", ControlId::Drive1}}) {
        HWND box = item(id);
        print_line(name, text_of(box));
        std::printf("%s row: %d\n", name, static_cast<int>(ask(box, CB_GETCURSEL)));
        std::printf("%s dropped: %d\n", name, static_cast<int>(ask(box, CB_GETDROPPEDSTATE)));
        // Where the open list's rows stand, in the window's client pixels.
        RECT r;
        GetWindowRect(box, &r);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        std::printf("%s list top: %ld\n", name, r.bottom);
        std::printf("%s row height: %d\n", name, static_cast<int>(ask(box, CB_GETITEMHEIGHT)));
    }
    for (const auto& [name, id] :
         {std::pair{"List1", ControlId::List1}, std::pair{"List2", ControlId::List2},
          std::pair{"Dir1", ControlId::Dir1}})
        print_line(name, rows_of(item(id)));
    std::printf("List1 row height: %d\n",
                static_cast<int>(ask(item(ControlId::List1), LB_GETITEMHEIGHT)));
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const char* focus = "none";
    if (GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &thread) && thread.hwndFocus)
        for (const ControlLayout& c : kMainLayout) {
            HWND w = item(c.id);
            if (w && (thread.hwndFocus == w || GetParent(thread.hwndFocus) == w)) focus = c.name;
        }
    std::printf("focus: %s\n", focus);
    // Whether the menu bar (or a menu) has the keyboard.
    std::printf("menu: %d\n", thread.flags & GUI_INMENUMODE ? 1 : 0);
    std::printf("dpi: %u\n", GetDpiForWindow(main));
    // The text of a tip the program shows.
    HWND tip = nullptr;
    EnumThreadWindows(
        GetWindowThreadProcessId(main, nullptr),
        [](HWND w, LPARAM found) {
            wchar_t kind[32] = {};
            GetClassNameW(w, kind, 32);
            if (std::wstring(kind) != L"tooltips_class32" || !IsWindowVisible(w)) return TRUE;
            *reinterpret_cast<HWND*>(found) = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tip));
    print_line("tip", tip ? text_of(tip) : L"");
    return 0;
}

// The quick manual's hints: the height their text needs in the layout's
// face at the label's width and the window's DPI, against the label's.
int print_manual() {
    HWND manual = nullptr;
    for (int i = 0; i < 100 && !manual; ++i, Sleep(100))
        manual = FindWindowW(L"KronabelSmallWindow", wide(kManualTitle).c_str());
    if (!manual) {
        std::puts("no manual");
        return 2;
    }
    const UINT dpi = GetDpiForWindow(manual);
    HWND hints = nullptr, warning = nullptr;
    for (HWND w = GetWindow(manual, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (text_of(w) == wide(kManualHintsText)) hints = w;
        if (text_of(w) == wide(kManualWarningText)) warning = w;
    }
    if (!hints || !warning) {
        std::puts("no hints");
        return 2;
    }
    HFONT font = layout_font(kManualHints.font, kManualHints.points, kManualHints.bold,
                             kManualHints.italic, dpi);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT shown{}, needed{};
    GetClientRect(hints, &shown);
    needed.right = shown.right;
    const std::wstring text = wide(kManualHintsText);
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    RECT h{}, w{};
    GetWindowRect(hints, &h);
    GetWindowRect(warning, &w);
    const bool whole = shown.bottom >= needed.bottom && w.top >= h.bottom;
    std::printf("hints: %s (needed %ld, shown %ld, warning %ld below)\n", whole ? "whole" : "cut",
                needed.bottom, shown.bottom, w.top - h.bottom);
    return whole ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"manual") return print_manual();
    HWND main = nullptr;
    for (int i = 0; i < 100 && !main; ++i, Sleep(100))
        main = FindWindowW(L"KronabelMain", L"Kronabel");
    if (!main) {
        std::puts("no main window");
        return 2;
    }
    if (argc > 1 && std::wstring(argv[1]) == L"state") return print_state(main);
    const UINT dpi = GetDpiForWindow(main);
    const auto px = [&](int twips) { return twips_to_px(twips, dpi); };
    int out = 0, count = 0;
    RECT inner;
    GetClientRect(main, &inner);
    const int inner_width = MulDiv(kInnerWidthPx, static_cast<int>(dpi), 96);
    const int inner_height = MulDiv(kInnerHeightPx, static_cast<int>(dpi), 96);
    if (!within_a_pixel(inner.right, inner_width) || !within_a_pixel(inner.bottom, inner_height)) {
        std::printf("inner area: %ld x %ld, laid out %d x %d\n", inner.right, inner.bottom,
                    inner_width, inner_height);
        ++out;
    }
    for (const ControlLayout& c : kMainLayout) {
        HWND w = GetDlgItem(main, kWin32ControlBase + static_cast<int>(c.id));
        ++count;
        if (!w) {
            std::printf("%s: missing\n", c.name);
            ++out;
            continue;
        }
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        const int width = r.right - r.left, height = r.bottom - r.top;
        // The line is moved at load: from 50 twips to the window's width
        // (10370) less 150, one pixel high.
        ControlLayout line = c;
        line.left = 50;
        line.width = 10370 - 150 - 50;
        line.height = 15;
        const ControlLayout& laid = c.kind == Kind::Line ? line : c;
        // The folder label sizes itself to its text on one line; a label
        // grows to the lines its text takes at the DPI.
        const bool own_width = c.id == ControlId::Label3;
        // A drop-down's closed box is as high as the system makes it for
        // its font.
        const bool own_height = (c.kind == Kind::Label && height > px(laid.height)) ||
                                c.kind == Kind::Combo || c.kind == Kind::DriveList;
        if (!within_a_pixel(r.left, px(laid.left)) || !within_a_pixel(r.top, px(laid.top)) ||
            (!own_width && !within_a_pixel(width, px(laid.width))) ||
            (!own_height && !within_a_pixel(height, px(laid.height)))) {
            std::printf("%s: %ld,%ld %dx%d, laid out %d,%d %dx%d\n", c.name, r.left, r.top, width,
                        height, px(laid.left), px(laid.top), px(laid.width), px(laid.height));
            ++out;
        }
    }
    std::printf("%d controls, %d out of place\n", count, out);
    return out;
}
