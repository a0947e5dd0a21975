// Measures the main window of Kronabel open on this display: the place and
// size of each control against the layout table at the window's DPI, and
// the inner area below the menu bar. Prints a line for each control more
// than a pixel out of place, then "N controls, M out of place"; the exit
// status is the count out of place (2 where there is no window).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "layout/main_layout.h"
#include "win32/control_ids.h"
#include "win32/wide.h"

using namespace kronabel;

namespace {

bool within_a_pixel(int actual, int expected) {
    return std::abs(actual - expected) <= 1;
}

}  // namespace

int wmain() {
    HWND main = nullptr;
    for (int i = 0; i < 100 && !main; ++i, Sleep(100))
        main = FindWindowW(L"KronabelMain", L"Kronabel");
    if (!main) {
        std::puts("no main window");
        return 2;
    }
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
        // The folder label sizes itself to its text on one line.
        const bool own_width = c.id == ControlId::Label3;
        if (!within_a_pixel(r.left, px(laid.left)) || !within_a_pixel(r.top, px(laid.top)) ||
            (!own_width && !within_a_pixel(width, px(laid.width))) ||
            !within_a_pixel(height, px(laid.height))) {
            std::printf("%s: %ld,%ld %dx%d, laid out %d,%d %dx%d\n", c.name, r.left, r.top, width,
                        height, px(laid.left), px(laid.top), px(laid.width), px(laid.height));
            ++out;
        }
    }
    std::printf("%d controls, %d out of place\n", count, out);
    return out;
}
