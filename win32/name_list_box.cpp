#include "name_list_box.h"

#include <commctrl.h>

#include <algorithm>

#include "line_text.h"
#include "wide.h"

namespace kronabel {

namespace {

// Letters typed within this time make one beginning.
constexpr ULONGLONG kTypingIntervalMs = 1000;

std::wstring row_text(HWND list, int row) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

}  // namespace

NameListBox::NameListBox(HWND list, COLORREF text, COLORREF back, std::function<void(int)> chosen,
                         std::function<bool(int)> shown_elsewhere)
    : list_(list),
      text_(text),
      back_(back),
      back_brush_(CreateSolidBrush(back)),
      chosen_(std::move(chosen)),
      shown_elsewhere_(std::move(shown_elsewhere)) {
    SetWindowSubclass(list_, procedure, 0, reinterpret_cast<DWORD_PTR>(this));
    // The tip placed by hand over the row it shows.
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, list_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The pointer passes through the tip to the row under it, so that the
    // row stays under the pointer (its photo asked for, a press choosing it).
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
    tool.hwnd = list_;
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

NameListBox::~NameListBox() {
    RemoveWindowSubclass(list_, procedure, 0);
    if (tip_) DestroyWindow(tip_);
    DeleteObject(back_brush_);
}

// The whole name of the row under the pointer in a tip over the row, where
// the list cuts it short; no tip where it fits.
void NameListBox::show_tip(LPARAM point) {
    const auto hit = SendMessageW(list_, LB_ITEMFROMPOINT, 0, point);
    const int row = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
    if (row < 0 || row >= rows() || (shown_elsewhere_ && shown_elsewhere_(row))) return hide_tip();
    if (row == tip_row_) return;
    const std::wstring text = row_text(list_, row);
    RECT item{}, inner{};
    SendMessageW(list_, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    GetClientRect(list_, &inner);
    HDC dc = GetDC(list_);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    // The text starts 2 pixels in (see draw).
    if (2 + size.cx <= inner.right) return hide_tip();
    tip_row_ = row;
    tip_text_ = text;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list_;
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = tip_text_.data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT at{item.left, item.top};
    ClientToScreen(list_, &at);
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // Told when the pointer leaves, keeping a rest the list already waits
    // for (the photo tip's): a new request replaces the last one.
    TRACKMOUSEEVENT track{sizeof track, TME_QUERY, nullptr, 0};
    TrackMouseEvent(&track);
    const bool hover = track.hwndTrack == list_ && (track.dwFlags & TME_HOVER);
    track = {sizeof track, static_cast<DWORD>(TME_LEAVE | (hover ? TME_HOVER : 0)), list_,
             hover ? track.dwHoverTime : 0};
    TrackMouseEvent(&track);
}

void NameListBox::hide_tip() {
    if (tip_row_ < 0) return;
    tip_row_ = -1;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list_;
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

int NameListBox::rows() const {
    return static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
}

int NameListBox::visible_rows() const {
    RECT r;
    GetClientRect(list_, &r);
    const auto height = std::max<LRESULT>(1, SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0));
    return std::max(1, static_cast<int>((r.bottom - r.top) / height));
}

void NameListBox::draw(const DRAWITEMSTRUCT& item) const {
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, back_brush_);
    if (item.itemID == static_cast<UINT>(-1)) return;
    const std::wstring text = row_text(list_, static_cast<int>(item.itemID));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, text_);
    r.left += 2;
    draw_line_text(item.hDC, r, text);
    if (GetFocus() == list_ && static_cast<int>(item.itemID) == cursor_)
        DrawFocusRect(item.hDC, &item.rcItem);
}

void NameListBox::row_removed(int row) {
    hide_tip();
    if (cursor_ < 0) return;
    if (cursor_ > row) --cursor_;
    cursor_ = std::min(cursor_, rows() - 1);
    InvalidateRect(list_, nullptr, TRUE);
}

void NameListBox::cleared() {
    cursor_ = -1;
    hide_tip();
}

void NameListBox::move_cursor(int row) {
    const int count = rows();
    if (count == 0) return;
    cursor_ = std::clamp(row, 0, count - 1);
    const int top = static_cast<int>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0));
    const int visible = visible_rows();
    if (cursor_ < top)
        SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(cursor_), 0);
    else if (cursor_ >= top + visible)
        SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(cursor_ - visible + 1), 0);
    InvalidateRect(list_, nullptr, TRUE);
}

// Typed letters move the cursor to the next name that begins with them;
// letters typed in quick succession make one beginning.
void NameListBox::search(wchar_t letter) {
    const int count = rows();
    if (count == 0) return;
    const ULONGLONG now = GetTickCount64();
    if (now - typed_at_ > kTypingIntervalMs) typed_.clear();
    typed_at_ = now;
    typed_ += letter;
    // The same letter typed again steps on to the next name that begins
    // with it. A further letter of the same beginning may still fit the
    // name under the cursor; a new beginning starts at the name after it.
    const auto same = [&](wchar_t c) {
        return CompareStringOrdinal(&c, 1, typed_.c_str(), 1, TRUE) == CSTR_EQUAL;
    };
    const bool again = typed_.size() > 1 && std::all_of(typed_.begin(), typed_.end(), same);
    const int length = again ? 1 : static_cast<int>(typed_.size());
    const int from = typed_.size() == 1 || again ? cursor_ + 1 : std::max(cursor_, 0);
    for (int i = 0; i < count; ++i) {
        const int row = (from + i) % count;
        const std::wstring text = row_text(list_, row);
        if (static_cast<int>(text.size()) >= length &&
            CompareStringOrdinal(text.c_str(), length, typed_.c_str(), length, TRUE) == CSTR_EQUAL)
            return move_cursor(row);
    }
}

// The keys of the list; false for those it leaves to the list box.
bool NameListBox::key(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool plain = !control && GetKeyState(VK_SHIFT) >= 0;
    const int page = std::max(1, visible_rows() - 1);
    switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
            if (control)
                move_cursor(cursor_ < 0 ? 0 : cursor_ + (key == VK_UP || key == VK_LEFT ? -1 : 1));
            else if (plain && rows() > 0)
                // After each move no name is chosen: the choice starts at
                // the top.
                chosen_(0);
            return true;
        case VK_HOME:
            move_cursor(0);
            return true;
        case VK_END:
            move_cursor(rows() - 1);
            return true;
        case VK_PRIOR:
            move_cursor(cursor_ < 0 ? 0 : cursor_ - page);
            return true;
        case VK_NEXT:
            move_cursor(cursor_ < 0 ? 0 : cursor_ + page);
            return true;
        case VK_SPACE:
        case VK_RETURN:
            if (cursor_ >= 0 && cursor_ < rows()) chosen_(cursor_);
            return true;
        default:
            return false;
    }
}

LRESULT NameListBox::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The name drawn under the pointer; the second press of a
            // double click is a press like any other.
            hide_tip();
            SetFocus(list_);
            const auto hit = SendMessageW(list_, LB_ITEMFROMPOINT, 0, l);
            if (HIWORD(hit) == 0 && static_cast<int>(LOWORD(hit)) < rows())
                chosen_(static_cast<int>(LOWORD(hit)));
            return 0;
        }
        case WM_MOUSEMOVE:
            show_tip(l);
            return 0;
        case WM_MOUSELEAVE:
        case WM_MOUSEWHEEL:
        case WM_VSCROLL:
            hide_tip();
            break;
        case WM_LBUTTONUP:
            return 0;
        case WM_KEYDOWN:
            if (key(w)) return 0;
            break;
        case WM_CHAR:
            // Letters search; Space and Enter were keys already.
            if (w > L' ') search(static_cast<wchar_t>(w));
            return 0;
        case WM_GETDLGCODE: {
            // Enter chooses here instead of pressing the default button.
            const auto* m = reinterpret_cast<const MSG*>(l);
            return DLGC_WANTARROWS | DLGC_WANTCHARS |
                   (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN ? DLGC_WANTMESSAGE : 0);
        }
        case WM_SETFOCUS:
            // The cursor shows as soon as the list has the focus: where it
            // was, else on the first row in view.
            if (cursor_ < 0 && rows() > 0)
                cursor_ = static_cast<int>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0));
            InvalidateRect(list_, nullptr, TRUE);
            break;
        case WM_KILLFOCUS:
            InvalidateRect(list_, nullptr, TRUE);
            break;
        default:
            break;
    }
    return DefSubclassProc(list_, message, w, l);
}

LRESULT CALLBACK NameListBox::procedure(HWND, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                        DWORD_PTR self) {
    return reinterpret_cast<NameListBox*>(self)->handle(message, w, l);
}

}  // namespace kronabel
