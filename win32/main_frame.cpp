// The main window's messages: the user's own clicks and keys become the
// model's operations, and nothing else does.
#include "main_frame.h"

#include <windowsx.h>

#include <algorithm>
#include <string_view>

#include "main_frame_parts.h"
#include "wide.h"

namespace kronabel {

using namespace main_frame;

MainFrame::MainFrame(MainWindow& model, Drives& drives, FileSystem& file_system,
                     Win32EventPump& pump, std::function<void()> once_shown)
    : model_(model),
      drives_(drives),
      file_system_(file_system),
      pump_(pump),
      once_shown_(std::move(once_shown)) {
    model_.set_observer(this);
}

MainFrame::~MainFrame() {
    model_.set_observer(nullptr);
    for (HFONT f : fonts_) DeleteObject(f);
    for (const auto& [id, brush] : brushes_) DeleteObject(brush);
    for (HICON icon : {open_folder_icon_, folder_icon_})
        if (icon) DestroyIcon(icon);
}

int MainFrame::px(int twips) const {
    return twips_to_px(twips, dpi_);
}

HWND MainFrame::control(ControlId id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

LRESULT CALLBACK MainFrame::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainFrame*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<MainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT MainFrame::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            command(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            HDC dc = reinterpret_cast<HDC>(w);
            HWND from = reinterpret_cast<HWND>(l);
            // The text field of a drop-down asks through the drop-down.
            if (GetParent(from) != window_) from = GetParent(from);
            const int id = GetDlgCtrlID(from) - kControlBase;
            const ControlLayout* c = layout_of(static_cast<ControlId>(id));
            if (!c) break;
            if (c->fore >= 0) SetTextColor(dc, colour_of(c->fore));
            if (const auto it = brushes_.find(c->id); it != brushes_.end()) {
                SetBkColor(dc, colour_of(c->back));
                return reinterpret_cast<LRESULT>(it->second);
            }
            if (message == WM_CTLCOLORSTATIC || c->back == kButtonFace) {
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            // A text colour on the window's own background (the pattern
            // box's red): the default handling would set the text colour
            // back.
            if (c->fore >= 0) {
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        }
        case WM_DPICHANGED: {
            // Moved to a monitor of another DPI: laid out again at it, in
            // the size and place the system suggests.
            dpi_ = HIWORD(w);
            lay_out();
            const auto* r = reinterpret_cast<const RECT*>(l);
            SetWindowPos(window_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            if (const auto it = file_lists_.find(
                    static_cast<ControlId>(static_cast<int>(item->CtlID) - kControlBase));
                it != file_lists_.end())
                it->second->draw(*item);
            else if (item->CtlType == ODT_LISTBOX)
                draw_folder(*item);
            else
                draw_button(*item);
            return TRUE;
        }
        case WM_DROPFILES:
            open_dropped(reinterpret_cast<HDROP>(w));
            return 0;
        case kShown:
            // What the first window need not wait for.
            UpdateWindow(window_);
            load_folder_icons();
            if (once_shown_) {
                once_shown_();
                sync_drives();
            }
            return 0;
        case WM_LBUTTONDOWN:  // an empty part of the inner area
            model_.user_clicks(ControlId::maindisp);
            return 0;
        case WM_CLOSE:
            if (model_.user_requests_close()) DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

bool MainFrame::drops(const MSG& m) {
    // Alt let go after another key pressed with it (Alt+Down opening a
    // drop-down) does not take the keyboard to the menu bar; only Alt
    // pressed and let go alone does.
    const bool alt = m.wParam == VK_MENU || m.wParam == VK_LMENU || m.wParam == VK_RMENU;
    if (m.message == WM_SYSKEYDOWN || m.message == WM_KEYDOWN) {
        const bool repeated = (m.lParam & (1 << 30)) != 0;
        if (alt && !repeated)
            alt_chord_ = false;
        else if (!alt && GetKeyState(VK_MENU) < 0)
            alt_chord_ = true;
    }
    if ((m.message == WM_SYSKEYUP || m.message == WM_KEYUP) && alt && alt_chord_) {
        alt_chord_ = false;
        return true;
    }
    if (m.message != WM_MOUSEWHEEL) return false;
    for (const auto id : {ControlId::Combo1, ControlId::Drive1}) {
        HWND box = control(id);
        if ((m.hwnd == box || GetParent(m.hwnd) == box) &&
            !SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0))
            return true;
    }
    return false;
}

bool MainFrame::tabs(const MSG& m) {
    if (m.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    // Enter on a focused button presses it; the buttons are drawn here,
    // and the dialog manager leaves Enter on them alone.
    if (m.wParam == VK_RETURN) {
        for (const auto id :
             {ControlId::Command1, ControlId::Command2, ControlId::Command3, ControlId::Command4})
            if (m.hwnd == control(id)) {
                SendMessageW(m.hwnd, BM_CLICK, 0, 0);
                return true;
            }
        return false;
    }
    if (m.wParam != VK_TAB) return false;
    // The control that has the focus: the drop-down of its text field.
    HWND focus = GetFocus();
    if (focus && GetParent(focus) != window_) focus = GetParent(focus);
    if (!focus || GetParent(focus) != window_) return false;
    std::vector<std::pair<int, HWND>> order;
    for (const auto& c : kMainLayout) {
        HWND w = control(c.id);
        // Of the two option buttons only the chosen one is a stop.
        const bool unchosen_option =
            c.kind == Kind::Option && SendMessageW(w, BM_GETCHECK, 0, 0) != BST_CHECKED;
        if (c.tab >= 0 && w && (GetWindowLongW(w, GWL_STYLE) & WS_TABSTOP) && !unchosen_option &&
            IsWindowVisible(w) && IsWindowEnabled(w))
            order.emplace_back(c.tab, w);
    }
    if (order.empty()) return true;
    std::sort(order.begin(), order.end());
    const bool back = GetKeyState(VK_SHIFT) < 0;
    const auto here = std::find_if(order.begin(), order.end(),
                                   [&](const auto& entry) { return entry.second == focus; });
    std::size_t next = 0;
    if (here == order.end())
        next = back ? order.size() - 1 : 0;
    else {
        const auto at = static_cast<std::size_t>(here - order.begin());
        next = (at + (back ? order.size() - 1 : 1)) % order.size();
    }
    HWND target = order[next].second;
    SetFocus(target);
    // A text box arrived at by Tab has its whole text selected, as in a
    // dialog.
    wchar_t kind[16] = {};
    GetClassNameW(target, kind, 16);
    if (std::wstring_view(kind) == L"Edit") SendMessageW(target, EM_SETSEL, 0, -1);
    if (std::wstring_view(kind) == L"ComboBox")
        SendMessageW(target, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    return true;
}

// A drop-down's choice: a row picked from its open list, or the keys of a
// closed one (which change the row at once). Each choice counts once,
// whatever order the notifications come in.
void MainFrame::combo_notified(ControlId id, int code, HWND box) {
    const auto choose = [&] {
        const int row = chosen_row(box, CB_GETCURSEL);
        last_choice_[id] = row;
        if (id == ControlId::Combo1) {
            model_.user_chooses_pattern(row);
        } else {
            if (const Drive* drive = chosen_item(box, CB_GETCURSEL, drive_items_))
                model_.user_chooses_drive(*drive);
            sync_drives();
        }
    };
    switch (code) {
        case CBN_DROPDOWN:
            list_open_[id] = true;
            last_choice_[id] = -2;
            if (id == ControlId::Drive1) sync_drives();
            break;
        case CBN_SELENDOK:
            list_open_[id] = false;
            choose();
            break;
        case CBN_SELENDCANCEL:
            list_open_[id] = false;
            break;
        case CBN_CLOSEUP:
            // Closed without a choice (Escape, a click elsewhere): the
            // rows passed over in the open list are put back.
            list_open_[id] = false;
            syncing_ = true;
            if (id == ControlId::Combo1) {
                sync_patterns();
            } else {
                const auto row = std::find(drive_items_.begin(), drive_items_.end(),
                                           model_.state().Drive1.drive);
                if (row != drive_items_.end())
                    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(row - drive_items_.begin()),
                                 0);
            }
            syncing_ = false;
            break;
        case CBN_SELCHANGE:
            if (!list_open_[id] && chosen_row(box, CB_GETCURSEL) != last_choice_[id]) choose();
            break;
        default:
            break;
    }
}

// A folder dropped on the window opens, as in the lists; a file opens its
// folder. Only the first of several counts.
void MainFrame::open_dropped(HDROP drop) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring name(length, L'\0');
    if (length && DragQueryFileW(drop, 0, name.data(), length + 1) == length) {
        NativePath path(name);
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            path = path.parent_path();
        if (attributes != INVALID_FILE_ATTRIBUTES) model_.user_opens_folder_from_outside(path);
    }
    DragFinish(drop);
}

void MainFrame::command(int id, int code, HWND from) {
    if (syncing_) return;
    if (id >= kMenuBase) {
        model_.user_clicks(static_cast<ControlId>(id - kMenuBase));
        sync_menus();
        return;
    }
    const auto control_id = static_cast<ControlId>(id - kControlBase);
    switch (control_id) {
        case ControlId::Command1:
        case ControlId::Command2:
        case ControlId::Command3:
        case ControlId::Command4:
            if (code == BN_CLICKED) model_.user_clicks(control_id);
            break;
        case ControlId::Option1:
        case ControlId::Option2:
            if (code == BN_CLICKED) model_.user_chooses_option(control_id);
            control_changed(ControlId::Option1);
            break;
        case ControlId::Text2:
        case ControlId::Text5:
        case ControlId::Text6:
            if (code == EN_CHANGE) {
                model_.user_edits_text(control_id, utf8(window_text(from)));
                sync_text(control_id);
            }
            break;
        case ControlId::List1:
        case ControlId::List2:
            // Only the user's own click or key changes a list's selection:
            // that is the choice, and the selection goes at once.
            if (code == LBN_SELCHANGE) {
                const int row = chosen_row(from, LB_GETCURSEL);
                SendMessageW(from, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                if (row >= 0) model_.user_chooses_item(control_id, row);
            }
            break;
        case ControlId::Combo1:
        case ControlId::Drive1:
            combo_notified(control_id, code, from);
            break;
        case ControlId::Dir1:
            if (code == LBN_DBLCLK) {
                if (const FolderRow* row = chosen_item(from, LB_GETCURSEL, folder_rows_))
                    model_.user_opens_folder(row->path);
                sync_folders();
            }
            break;
        case ControlId::Text3:
        case ControlId::Text4:
            if (code == EN_SETFOCUS) model_.user_focuses(control_id);
            break;
        default:
            break;
    }
}

}  // namespace kronabel
