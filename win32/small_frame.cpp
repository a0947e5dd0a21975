/*
 * Builds one of two small windows from layout tables, runs it modally and cleans up after it. One
 * Small on the caller's stack holds the state: the window's user data points to it, the helpers
 * add fonts and labels to it, and the window procedure reads it for colours and painting. The
 * children are created first, then measured and moved where text needs more room, and only then is
 * the window shown. A nested message loop runs until the window's destruction sets a flag, after
 * which the owner is enabled again and the GDI objects are deleted.
 */
#include "small_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "layout/faces.h"
#include "layout/small_windows.h"
#include "wide.h"

namespace kronabel {

namespace {

constexpr wchar_t kClass[] = L"KronabelSmallWindow";
// Equal to IDOK. Esc, which IsDialogMessageW turns into a command with IDCANCEL (2), is therefore
// not taken for the button.
constexpr int kButtonId = 1;

// Must outlive the window, whose user data points here. It owns the fonts and the brush; the
// layouts in `labels` are only pointed to.
struct Small {
    SmallWindow which = SmallWindow::About;
    UINT dpi = 96;
    std::vector<HFONT> fonts;
    std::vector<std::pair<HWND, const LabelLayout*>> labels;
    HBRUSH credits_brush = nullptr;
    bool done = false;
    // How much lower than laid out the manual's hints end: the lines their
    // text wraps to in the faces at hand, at the DPI.
    int grown = 0;
};

// MulDiv rounds to the nearest pixel: at 96 DPI, 1440 twips give 96 and 100 twips give 7 (6.67).
int px(int twips, UINT dpi) {
    return twips_to_px(twips, dpi);
}

// Uses the primary screen's size: a window 400 wide on a screen 1920 wide goes to x = 760.
void centre(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Keeps the address of `l`, not a copy, so the layout has to live as long as the window; the
// window's colours are looked up through it at each repaint.
HWND add_label(HWND parent, Small& s, const LabelLayout& l, const std::string& text) {
    // Clipping its siblings, so that the picture over it stays in front.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (l.centred ? SS_CENTER : SS_LEFT);
    if (l.border) style |= WS_BORDER;
    HWND label = CreateWindowExW(0, L"STATIC", wide(text).c_str(), style, px(l.left, s.dpi),
                                 px(l.top, s.dpi), px(l.width, s.dpi), px(l.height, s.dpi), parent,
                                 nullptr, nullptr, nullptr);
    // Without a face the size is 9 points whatever the layout says: a height of -12 at 96 DPI. The
    // font stays in `s.fonts` because the control uses it without owning it.
    HFONT font = layout_font(l.font, l.font ? l.points : 9, l.bold, l.italic, s.dpi);
    s.fonts.push_back(font);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    s.labels.emplace_back(label, &l);
    return label;
}

// The height the text of `label` takes at `width` in its font.
int text_height(HWND label, int width) {
    const std::wstring text = window_text(label);
    RECT r{0, 0, width, 0};
    HDC dc = GetDC(label);
    // A fresh DC carries the system font, so the label's own must be selected or the wrapping
    // would be measured with the wrong widths.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing; it only extends the bottom of `r` to the wrapped text, and with
    // top at 0 the bottom is the height.
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return r.bottom;
}

// The program's icon, stretched to fill `Image1`.
void add_picture(HWND parent, const Small& s, const PlaceLayout& p) {
    HWND picture =
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL,
                        px(p.left, s.dpi), px(p.top, s.dpi), px(p.width, s.dpi),
                        px(p.height, s.dpi), parent, nullptr, nullptr, nullptr);
    // LR_SHARED leaves the icon to the system, so it is not among the objects deleted at the end.
    auto* icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"KRONABEL", IMAGE_ICON, 32, 32, LR_SHARED));
    SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // A new child goes below its siblings, so the picture is raised over the labels made before
    // it.
    SetWindowPos(picture, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// `s` is null for the messages sent while CreateWindowExW is still running, since the pointer is
// stored only afterwards; hence the checks before each use.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* s = reinterpret_cast<Small*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(w) == kButtonId) DestroyWindow(window);
            return 0;
        case WM_LBUTTONDOWN:  // an empty part of the window: centred again
            centre(window);
            return 0;
        case WM_CTLCOLORSTATIC:
            if (s)
                for (const auto& [label, layout] : s->labels)
                    if (reinterpret_cast<HWND>(l) == label) {
                        HDC dc = reinterpret_cast<HDC>(w);
                        // A negative colour in the layout means none given, so the system's
                        // default stays.
                        if (layout->fore >= 0) SetTextColor(dc, colour_of(layout->fore));
                        if (layout->back >= 0) {
                            SetBkColor(dc, colour_of(layout->back));
                            // Created at first use and kept, as this message comes with each
                            // repaint; the control does not free the brush it is given.
                            if (!s->credits_brush)
                                s->credits_brush = CreateSolidBrush(colour_of(layout->back));
                            return reinterpret_cast<LRESULT>(s->credits_brush);
                        }
                        // Without a back colour the text is drawn over the button-face brush, the
                        // same colour as the window's background.
                        SetBkMode(dc, TRANSPARENT);
                        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
                    }
            break;
        case WM_PAINT:
            if (s && s->which == SmallWindow::Manual) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(window, &ps);
                HPEN pen = CreatePen(PS_SOLID, 2, colour_of(kManualShapeColour));
                HGDIOBJ old_pen = SelectObject(dc, pen);
                // The null brush leaves the inside of the outline unpainted.
                HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
                const PlaceLayout& r = kManualShape;
                // `grown` is already in pixels, so it is added after the conversion and lowers
                // only the bottom edge.
                Rectangle(dc, px(r.left, s->dpi), px(r.top, s->dpi), px(r.left + r.width, s->dpi),
                          px(r.top + r.height, s->dpi) + s->grown);
                SelectObject(dc, old_brush);
                SelectObject(dc, old_pen);
                DeleteObject(pen);
                EndPaint(window, &ps);
                return 0;
            }
            break;
        case WM_DESTROY:
            if (s) s->done = true;
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

// Blocks until the window closes, while other windows' messages are still dispatched. `open` is
// set early so that code run by those messages can destroy the window, which also ends the loop.
void run_small_window_modal(HWND owner, SmallWindow which, HWND& open) {
    // A class can be registered only once per process, so the static keeps the outcome for later
    // openings.
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = procedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        c.lpszClassName = kClass;
        return RegisterClassW(&c) != 0;
    }();
    if (!registered) return;
    Small s;
    s.which = which;
    s.dpi = owner ? GetDpiForWindow(owner) : 96;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD ex = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
    const bool about = which == SmallWindow::About;
    const std::wstring title = wide(about ? kAboutTitle : kManualTitleAtCreation);
    HWND window = CreateWindowExW(ex, kClass, title.c_str(), style, 0, 0, 100, 100, owner, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    open = window;
    // The size: the about window's outer size is set at load, the manual's
    // inner size is laid out.
    if (about) {
        SetWindowPos(window, nullptr, 0, 0, px(kAboutOuterWidth, s.dpi),
                     px(kAboutOuterHeight, s.dpi), SWP_NOMOVE | SWP_NOZORDER);
    } else {
        // The layout gives the client area; the adjustment adds caption and borders, which makes
        // left and top negative, so the size is taken as differences.
        RECT r{0, 0, px(kManualInnerWidth, s.dpi), px(kManualInnerHeight, s.dpi)};
        AdjustWindowRectExForDpi(&r, style, FALSE, ex, s.dpi);
        SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    const PlaceLayout& b = about ? kAboutButton : kManualButton;
    HWND button =
        CreateWindowExW(0, L"BUTTON", wide(about ? kAboutButtonText : kManualButtonText).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, px(b.left, s.dpi),
                        px(b.top, s.dpi), px(b.width, s.dpi), px(b.height, s.dpi), window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), nullptr, nullptr);
    HFONT button_font = layout_font(about ? kPGothic : nullptr, about ? kAboutButtonPoints : 9,
                                    about, false, s.dpi);
    s.fonts.push_back(button_font);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(button_font), TRUE);
    if (about) {
        add_label(window, s, kAboutName, kAboutNameText);
        add_label(window, s, kAboutVersion, KRONABEL_VERSION_LABEL);
        add_label(window, s, kAboutCredits,
                  std::string("\r\n　　") + kRightsNotice + "\r\n\r\n　" + kMaker + "\r\n\r\n" +
                      kWebAddress);
    } else {
        add_label(window, s, kManualHeading, kManualHeadingText);
        add_label(window, s, kManualIntro, kManualIntroText);
        HWND hints = add_label(window, s, kManualHints, kManualHintsText);
        HWND warning = add_label(window, s, kManualWarning, kManualWarningText);
        // Where the hints wrap to more lines than laid out, they grow, and
        // the warning, the button, the outline and the window move down by
        // as much; where they fit, everything keeps its place.
        s.grown = std::max(
            0, text_height(hints, px(kManualHints.width, s.dpi)) - px(kManualHints.height, s.dpi));
        if (s.grown > 0) {
            SetWindowPos(hints, nullptr, 0, 0, px(kManualHints.width, s.dpi),
                         px(kManualHints.height, s.dpi) + s.grown, SWP_NOMOVE | SWP_NOZORDER);
            for (HWND below : {warning, button}) {
                RECT r{};
                GetWindowRect(below, &r);
                // GetWindowRect gives screen coordinates, but a child is positioned in its
                // parent's client coordinates.
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
                SetWindowPos(below, nullptr, r.left, r.top + s.grown, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER);
            }
            RECT outer{};
            GetWindowRect(window, &outer);
            SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left,
                         outer.bottom - outer.top + s.grown, SWP_NOMOVE | SWP_NOZORDER);
        }
        SetWindowTextW(window, wide(kManualTitle).c_str());
    }
    add_picture(window, s, about ? kAboutPicture : kManualPicture);
    centre(window);
    ShowWindow(window, SW_SHOW);
    SetFocus(button);
    // Modal: the owner takes no input until the window has closed.
    if (owner) EnableWindow(owner, FALSE);
    MSG m;
    // `done` is tested before waiting: WM_DESTROY is sent directly, not queued, so after it
    // GetMessageW could wait for a message that never comes.
    while (!s.done && GetMessageW(&m, nullptr, 0, 0) > 0) {
        // Handles Tab and Enter for the button, which a plain window does not do itself; what it
        // has handled must not be dispatched again.
        if (!IsDialogMessageW(window, &m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    // Only now, when the controls that used these fonts are gone.
    for (HFONT f : s.fonts) DeleteObject(f);
    if (s.credits_brush) DeleteObject(s.credits_brush);
}

}  // namespace kronabel
