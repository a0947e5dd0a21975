#include "message_box.h"

namespace kronabel {

namespace {

// The box being shown on this thread, and its title.
thread_local HHOOK hook = nullptr;
thread_local const std::wstring* shown_title = nullptr;

// The width a title bar needs for `title` at the box's DPI: the window
// icon, the caption buttons (close and room for the two a window manager
// may add), the frame, and room for the text twice as wide as in the
// caption font, since a window manager may draw titles in a larger face.
int title_width(HWND box, const std::wstring& title) {
    const UINT dpi = GetDpiForWindow(box);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return 0;
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    DeleteObject(font);
    const auto metric = [&](int index) { return GetSystemMetricsForDpi(index, dpi); };
    return 2 * size.cx + metric(SM_CXSMICON) + 3 * metric(SM_CXSIZE) + 2 * metric(SM_CXFIXEDFRAME) +
           MulDiv(24, static_cast<int>(dpi), 96);
}

// Widens the box once it has laid out its controls: when its dialog
// procedure has handled WM_INITDIALOG. Earlier (at its activation, which
// can come while it is still placing its buttons) the buttons would be
// placed afterwards for the narrower box.
LRESULT CALLBACK widen(int code, WPARAM w, LPARAM l) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (code == HC_ACTION && shown_title && call->message == WM_INITDIALOG) {
        HWND box = call->hwnd;
        RECT r{};
        GetWindowRect(box, &r);
        const int width = r.right - r.left, needed = title_width(box, *shown_title);
        if (needed > width) {
            const int grow = needed - width;
            SetWindowPos(box, nullptr, r.left - grow / 2, r.top, needed, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // Each control moved right by half of what the box grew.
            for (HWND child = GetWindow(box, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                RECT c{};
                GetWindowRect(child, &c);
                MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&c), 2);
                SetWindowPos(child, nullptr, c.left + grow / 2, c.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        shown_title = nullptr;
    }
    return CallNextHookEx(hook, code, w, l);
}

}  // namespace

int message_box(HWND owner, const std::wstring& text, const std::wstring& title, UINT flags) {
    shown_title = &title;
    hook = SetWindowsHookExW(WH_CALLWNDPROCRET, widen, nullptr, GetCurrentThreadId());
    const int pressed = MessageBoxW(owner, text.c_str(), title.c_str(), flags);
    if (hook) UnhookWindowsHookEx(hook);
    hook = nullptr;
    shown_title = nullptr;
    return pressed;
}

}  // namespace kronabel
