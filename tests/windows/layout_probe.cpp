// Measures the main window of Kronabel open on this display: the place and
// size of each control against the layout table at the window's DPI, and
// the inner area below the menu bar. Prints a line for each control more
// than a pixel out of place, then "N controls, M out of place"; the exit
// status is the count out of place (2 where there is no window).
//   layout_probe.exe state
// prints instead what the window's controls show, one "name: value" line
// each (in UTF-8), as the user reads them: the pattern box's text and its
// chosen row and rows, the rows of the lists, the drive list's text and
// rows, the control with the keyboard focus, and the pixel places a test
// clicks at.
//   layout_probe.exe manual
// measures the open quick manual: whether its hints show every line their
// text wraps to in the layout's face at the window's DPI, above the
// warning.
//   layout_probe.exe weight NAME...
// tells for each named control whether its caption is drawn bold or
// regular, from the screen's pixels: the caption's ink (its pixels in the
// caption's colour) against the same text drawn here in the layout's face
// at the window's DPI, once bold and once regular.
//   layout_probe.exe underscore
// tells whether the underscore of List1's first name shows on the screen,
// and the letters before it: the pixels of its row under the "_" of the
// name and under the letters, in the list's face.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
        // Its rows, separated by " / ".
        std::wstring rows;
        const auto count = ask(box, CB_GETCOUNT);
        for (LRESULT i = 0; i < count; ++i) {
            const auto length = ask(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
            std::wstring row(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
            const auto got = ask(box, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(row.data()));
            row.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
            rows += (i ? L" / " : L"") + row;
        }
        print_line((std::string(name) + " rows").c_str(), rows);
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

const ControlLayout* laid_out(const std::string& name) {
    for (const ControlLayout& c : kMainLayout)
        if (name == c.name) return &c;
    return nullptr;
}

// The pixels of a rectangle of a device context, as 0xRRGGBB, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// A device context drawing into pixels of its own, `width` x `height`.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    Pixels pixels() const {
        GdiFlush();
        Pixels p{width_, height_, {}};
        const auto* words = static_cast<const std::uint32_t*>(bits_);
        p.rgb.assign(words, words + static_cast<std::size_t>(width_) * height_);
        for (auto& v : p.rgb) v &= 0xFFFFFF;
        return p;
    }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// What the screen shows in `r` (screen pixels).
Pixels screen_pixels(const RECT& r) {
    Canvas canvas(r.right - r.left, r.bottom - r.top);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return canvas.pixels();
}

int distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16})
        sum +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

// The ink of a caption in `fore` on `back`: how many of its pixels are
// well nearer the caption's colour than the background's, in the first
// `columns` columns from its leftmost ink (all where negative); and how
// many columns it spans.
struct Ink {
    int pixels = 0, columns = 0;
};
Ink ink_of(const Pixels& p, std::uint32_t fore, std::uint32_t back, int columns = -1) {
    const int within = distance(fore, back) / 3;
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
        for (int y = 0; y < p.height; ++y)
            if (distance(p.at(x, y), fore) < within) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    Ink ink;
    if (first < 0) return ink;
    ink.columns = last - first + 1;
    const int end = columns < 0 ? last + 1 : std::min(p.width, first + columns);
    for (int x = first; x < end; ++x)
        for (int y = 0; y < p.height; ++y) ink.pixels += distance(p.at(x, y), fore) < within;
    return ink;
}

// `text` in the layout's face of `c`, bold or not, at `dpi`, drawn here in
// `fore` on `back` on one line.
Pixels drawn_here(const ControlLayout& c, const std::wstring& text, bool bold, UINT dpi,
                  std::uint32_t fore, std::uint32_t back) {
    HFONT font = layout_font(c.font, c.points, bold, c.italic, dpi);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    RECT extent{};
    DrawTextW(screen, text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    Canvas canvas(extent.right + 8, extent.bottom + 8);
    const auto colour = [](std::uint32_t rgb) {
        return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    };
    HBRUSH brush = CreateSolidBrush(colour(back));
    RECT all{0, 0, extent.right + 8, extent.bottom + 8};
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), colour(fore));
    RECT place{4, 4, extent.right + 4, extent.bottom + 4};
    DrawTextW(canvas.dc(), text.c_str(), -1, &place, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    return canvas.pixels();
}

// Whether each named control's caption is drawn bold: its ink on the
// screen (as far as it shows, a caption may be cut at the control's
// edge) nearer the bold drawing's ink over as many columns than the
// regular one's.
int print_weights(HWND main, int count, wchar_t** names) {
    const UINT dpi = GetDpiForWindow(main);
    int unclear = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = utf8(names[i]);
        const ControlLayout* c = laid_out(name);
        HWND w = c ? GetDlgItem(main, kWin32ControlBase + static_cast<int>(c->id)) : nullptr;
        if (!w || c->fore < 0) {
            std::printf("%s: no such caption\n", name.c_str());
            ++unclear;
            continue;
        }
        RECT r;
        GetWindowRect(w, &r);
        const Pixels shown = screen_pixels(r);
        const auto fore = static_cast<std::uint32_t>(c->fore);
        // The control's own background, where its caption does not reach.
        const std::uint32_t back = shown.at(shown.width - 1, shown.height - 1);
        const Ink on_screen = ink_of(shown, fore, back);
        const std::wstring text = text_of(w);
        const Ink bold =
            ink_of(drawn_here(*c, text, true, dpi, fore, back), fore, back, on_screen.columns);
        const Ink regular =
            ink_of(drawn_here(*c, text, false, dpi, fore, back), fore, back, on_screen.columns);
        const int to_bold = std::abs(on_screen.pixels - bold.pixels),
                  to_regular = std::abs(on_screen.pixels - regular.pixels);
        const char* weight = on_screen.pixels == 0 || to_bold == to_regular ? "unclear"
                             : to_bold < to_regular                         ? "bold"
                                                                            : "regular";
        unclear += weight[0] == 'u';
        std::printf("%s: %s (ink %d; bold %d, regular %d)\n", name.c_str(), weight,
                    on_screen.pixels, bold.pixels, regular.pixels);
    }
    return unclear;
}

// Whether the "_" of List1's first name shows: the columns under it in
// the row, each with a pixel of the text's colour (the text is drawn 2
// pixels in from the row's left), less a pixel at each side for the
// letters beside it.
int print_underscore(HWND main) {
    const ControlLayout* c = laid_out("List1");
    HWND list = GetDlgItem(main, kWin32ControlBase + static_cast<int>(ControlId::List1));
    std::wstring row = rows_of(list);
    row = row.substr(0, row.find(L" / "));
    const auto at = row.find(L'_');
    if (!c || row.empty() || at == std::wstring::npos) {
        std::puts("no name with an underscore in List1");
        return 2;
    }
    const UINT dpi = GetDpiForWindow(main);
    HFONT font = layout_font(c->font, c->points, c->bold, c->italic, dpi);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE before{}, through{};
    GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(at), &before);
    GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(at) + 1, &through);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    GLYPHMETRICS glyph{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GetGlyphOutlineW(dc, L'_', GGO_METRICS, &glyph, 0, nullptr, &identity);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    const int height = static_cast<int>(ask(list, LB_GETITEMHEIGHT));
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    // The columns of the screen from `left` to `right` (in the row, from
    // the text's start) with a pixel of the text's colour.
    const auto inked_columns = [&](int left, int right) {
        const Pixels shown = screen_pixels(
            RECT{origin.x + 2 + left, origin.y, origin.x + 2 + right, origin.y + height});
        int inked = 0;
        for (int x = 0; x < shown.width; ++x) {
            bool dark = false;
            for (int y = 0; y < shown.height; ++y) dark = dark || distance(shown.at(x, y), 0) < 384;
            inked += dark;
        }
        return inked;
    };
    const int width = static_cast<int>(through.cx - before.cx) - 2;
    const int under =
        inked_columns(static_cast<int>(before.cx) + 1, static_cast<int>(through.cx) - 1);
    const bool shown = 2 * under > width;
    std::printf(
        "underscore: %s (%d of %d columns; row %d px, font %ld px, its ink %ld px below the "
        "baseline, the font's descent %ld px)\n",
        shown ? "shown" : "not shown", under, width, height, metrics.tmHeight,
        static_cast<long>(glyph.gmBlackBoxY) - glyph.gmptGlyphOrigin.y, metrics.tmDescent);
    // The letters before it: strokes in at least a third of their columns.
    const int letters = inked_columns(0, static_cast<int>(before.cx));
    const bool drawn = 3 * letters >= before.cx;
    std::printf("letters before it: %s (%d of %ld columns)\n", drawn ? "drawn" : "not drawn",
                letters, before.cx);
    return shown && drawn ? 0 : 1;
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
    if (argc > 1 && std::wstring(argv[1]) == L"weight")
        return print_weights(main, argc - 2, argv + 2);
    if (argc > 1 && std::wstring(argv[1]) == L"underscore") return print_underscore(main);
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
