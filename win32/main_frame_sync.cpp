// The model's changes shown in the controls.
#include "main_frame.h"

#include <algorithm>
#include <cwctype>

#include "core/width_menu.h"
#include "main_frame_parts.h"
#include "wide.h"

namespace kronabel {

using namespace main_frame;

// Text is compared as UTF-8, the form the model holds it in, and visibility and enabling are set
// every time. An id without a window is passed over before the flag is touched.
void MainFrame::sync_text(ControlId id) {
    const TextBox& box = model_.text_box(id);
    HWND w = control(id);
    if (!w) return;
    // SetWindowTextW makes an edit control send EN_CHANGE before it returns, so the flag is up for
    // the whole update and marks such notices as the program's own.
    syncing_ = true;
    // Writing even the same text would put the caret back at the start, so a box the user is
    // typing in is left alone once the model agrees with it.
    if (utf8(window_text(w)) != box.text) SetWindowTextW(w, wide(box.text).c_str());
    ShowWindow(w, box.visible ? SW_SHOW : SW_HIDE);
    EnableWindow(w, box.enabled);
    syncing_ = false;
}

// The pattern box shows the model's patterns with the model's text as its
// chosen row. The rows are filled anew only when they changed: filling
// them drops the chosen row, which would leave the box empty after a
// choice from its list and send its arrow keys back to the first row.
void MainFrame::sync_patterns() {
    // This does not raise syncing_ itself; control_changed calls it with the flag already up.
    const ComboBox& model = model_.state().Combo1;
    HWND combo = control(ControlId::Combo1);
    const bool same_rows = [&] {
        // Equal counts come first, so that below every index is a row of both the box and the
        // model.
        if (SendMessageW(combo, CB_GETCOUNT, 0, 0) != static_cast<LRESULT>(model.items.size()))
            return false;
        for (std::size_t i = 0; i < model.items.size(); ++i)
            if (utf8(combo_row_text(combo, static_cast<int>(i))) != model.items[i]) return false;
        return true;
    }();
    if (!same_rows) {
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        for (const auto& item : model.items)
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
    }
    // Among equal patterns the first is chosen. Text that is no pattern is allowed, as the box can
    // be typed in; it is then written by the last step alone.
    const auto row = std::find(model.items.begin(), model.items.end(), model.text);
    if (row != model.items.end()) {
        const auto index = static_cast<WPARAM>(row - model.items.begin());
        if (SendMessageW(combo, CB_GETCURSEL, 0, 0) != static_cast<LRESULT>(index))
            SendMessageW(combo, CB_SETCURSEL, index, 0);
    }
    // After the selection, because CB_SETCURSEL also replaces the text of the edit field.
    if (utf8(window_text(combo)) != model.text) SetWindowTextW(combo, wide(model.text).c_str());
}

// The drives are listed afresh on each call. The box does not sort, so row n of it is
// drive_items_[n].
void MainFrame::sync_drives() {
    HWND w = control(ControlId::Drive1);
    syncing_ = true;
    drive_items_ = drives_.list();
    SendMessageW(w, CB_RESETCONTENT, 0, 0);
    // If no drive equals the model's, the first row is shown; with no drives at all the selection
    // call fails and the box stays empty.
    int current = 0;
    for (std::size_t i = 0; i < drive_items_.size(); ++i) {
        const Drive& d = drive_items_[i];
        // "c: [VOLUME]", as Windows' drive lists show a drive.
        std::wstring text = d.root.native().substr(0, 2);
        if (!text.empty()) text[0] = static_cast<wchar_t>(std::towlower(text[0]));
        if (!d.label.empty()) text += L" [" + wide(d.label) + L"]";
        SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (d == model_.state().Drive1.drive) current = static_cast<int>(i);
    }
    SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    syncing_ = false;
}

void MainFrame::sync_folders() {
    // The drive's root, the folders down to the current one, then its
    // subfolders one deeper.
    HWND w = control(ControlId::Dir1);
    syncing_ = true;
    // Without this the list could repaint for each row added; it must be switched on again below.
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    SendMessageW(w, LB_RESETCONTENT, 0, 0);
    // Emptied together with the box: draw_folder looks a row up here by its number, so both must
    // keep the same rows in the same order.
    folder_rows_.clear();
    const NativePath folder = model_.state().Dir1.path;
    const Drive drive = model_.state().Drive1.drive;
    const auto add = [&](const NativePath& path, int depth, bool open) {
        folder_rows_.push_back({path, depth, open});
        // The text is the folder's name, for the list's own type-ahead and
        // for screen readers; the row is drawn from folder_rows_.
        SendMessageW(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder_row_text(path).c_str()));
    };
    NativePath path = drive.root;
    int depth = 0;
    add(path, depth, true);
    // This compares the paths as text, without touching the disk. It gives "." when the folder is
    // the root itself and an empty path when the two have no common root; either way the root
    // stays the only open row.
    const auto relative = folder.lexically_relative(drive.root);
    if (!relative.empty() && relative.native() != L".")
        for (const auto& part : relative) {
            path /= part;
            add(path, ++depth, true);
        }
    // Taken before the subfolders go in, while the last row is still the current folder. For
    // C:\a\b with a subfolder c, the rows have depths 0, 1, 2 and 3, and current is 2.
    const int current = static_cast<int>(folder_rows_.size()) - 1;
    for (const auto& sub : file_system_.list_subfolders(folder))
        add(folder / sub, depth + 1, false);
    SendMessageW(w, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    // Switching redrawing on does not paint what was added meanwhile.
    InvalidateRect(w, nullptr, TRUE);
    syncing_ = false;
}

void MainFrame::sync_menus() {
    const auto check = [&](ControlId id) {
        const MenuItem& item = model_.menu_item(id);
        // By command, the search goes down into the popups, so the menu bar's handle also reaches
        // the items of the nested width menu.
        CheckMenuItem(menu_, kMenuBase + static_cast<int>(id),
                      MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
    };
    for (const auto& item : kWidthItems) check(item.item);
    check(ControlId::satsuei_jun);
    check(ControlId::kanren);
    // Position 1 is the settings popup, the second one build_menus appends to the bar. A popup has
    // no command id here, so a change of that order must be followed in this call.
    EnableMenuItem(
        menu_, 1,
        MF_BYPOSITION | (model_.menu_item(ControlId::set_dat).enabled ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu_, kMenuBase + static_cast<int>(ControlId::modosu),
        MF_BYCOMMAND | (model_.menu_item(ControlId::modosu).enabled ? MF_ENABLED : MF_GRAYED));
    // A change to an item on the bar itself does not show until the bar is redrawn.
    DrawMenuBar(window_);
}

// The flag is a plain bool, not a count: a helper that raises it also clears it on return. The
// cases calling such helpers therefore lower it first and leave the raising to them.
void MainFrame::control_changed(ControlId id) {
    const MainWindowState& s = model_.state();
    syncing_ = true;
    switch (id) {
        case ControlId::Text1:
        case ControlId::Text2:
        case ControlId::Text3:
        case ControlId::Text4:
        case ControlId::Text5:
        case ControlId::Text6:
            syncing_ = false;
            sync_text(id);
            break;
        case ControlId::Label1:
        case ControlId::Label2:
        case ControlId::Label3:
        case ControlId::Label5:
        case ControlId::Label8:
            SetWindowTextW(control(id), wide(model_.label(id).caption).c_str());
            fit_label(id);
            // fit_label returns at once for this label, so its size is set only here.
            if (id == ControlId::Label3) {
                // The folder label sizes itself to its text on one line.
                HDC dc = GetDC(control(id));
                // A fresh DC holds the system font, so the label's own is selected for measuring,
                // and put back before the DC is released.
                HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control(id), WM_GETFONT, 0, 0)));
                SIZE size{};
                const std::wstring text = wide(s.Label3.caption);
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                SelectObject(dc, old);
                ReleaseDC(control(id), dc);
                SetWindowPos(control(id), nullptr, 0, 0, size.cx + 2, size.cy,
                             SWP_NOMOVE | SWP_NOZORDER);
            }
            break;
        case ControlId::Command1:
            SetWindowTextW(control(id), wide(s.Command1.caption).c_str());
            break;
        case ControlId::Option1:
        case ControlId::Option2:
            // BM_SETCHECK on one option button does not clear the other, so both are set.
            SendMessageW(control(ControlId::Option1), BM_SETCHECK,
                         s.Option1.value ? BST_CHECKED : BST_UNCHECKED, 0);
            SendMessageW(control(ControlId::Option2), BM_SETCHECK,
                         s.Option2.value ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlId::Combo1:
            sync_patterns();
            break;
        case ControlId::Drive1:
            syncing_ = false;
            sync_drives();
            break;
        case ControlId::Dir1:
            syncing_ = false;
            sync_folders();
            break;
        case ControlId::Line1:
            SetWindowPos(control(id), nullptr, px(s.Line1.x1), px(s.Line1.y1),
                         px(s.Line1.x2) - px(s.Line1.x1), 1, SWP_NOZORDER);
            break;
        case ControlId::maindisp:
            // Twips are 1440 to the inch: a left of 1440 is pixel 96 at 96 DPI and 144 at 144 DPI.
            SetWindowPos(window_, nullptr, static_cast<int>(s.window.left * dpi_ / 1440),
                         static_cast<int>(s.window.top * dpi_ / 1440), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            break;
        default:
            syncing_ = false;
            sync_menus();
            break;
    }
    syncing_ = false;
}

// The model must already hold the new rows, as their names are read from it. They go to the end of
// the box, so it must hold exactly `first` rows beforehand for the numbers to match.
void MainFrame::rows_appended(ControlId list, std::size_t first, std::size_t count) {
    HWND w = control(list);
    const auto& items =
        list == ControlId::List1 ? model_.state().List1.items : model_.state().List2.items;
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    for (std::size_t i = first; i < first + count && i < items.size(); ++i)
        SendMessageW(w, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(display_name(items[i])).c_str()));
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w, nullptr, TRUE);
}

void MainFrame::row_removed(ControlId list, std::size_t row) {
    // The box drops its row before the NameListBox is told, so the latter finds the rows already
    // renumbered.
    SendMessageW(control(list), LB_DELETESTRING, row, 0);
    if (const auto it = file_lists_.find(list); it != file_lists_.end())
        it->second->row_removed(static_cast<int>(row));
}

void MainFrame::list_cleared(ControlId list) {
    SendMessageW(control(list), LB_RESETCONTENT, 0, 0);
    if (const auto it = file_lists_.find(list); it != file_lists_.end()) it->second->cleared();
}

void MainFrame::focus_changed(ControlId id) {
    if (HWND w = control(id)) SetFocus(w);
}

void MainFrame::run_state_changed(bool running) {
    pump_.set_running(running);
    // The photo tip exists only once build_controls has made it.
    if (photo_tip_) photo_tip_->set_running(running);
}

}  // namespace kronabel
