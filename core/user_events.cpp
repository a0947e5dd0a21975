// The user's events, as the view reports them: each runs its operation,
// and none runs while a renaming run is in progress (a close is held).
#include <array>
#include <utility>

#include "main_window.h"
#include "utf8.h"

namespace kronabel {

// Takes an edit for Text2, Text5 or Text6 and ignores one for another control or a disabled box.
// Length is counted in code points, not bytes, so three kana (nine bytes in UTF-8) count as 3. A
// text that is too long is dropped whole, not cut, and a max_length of 0 or less sets no limit.
void MainWindow::user_edits_text(ControlId box, const std::string& text) {
    // Events can arrive in the middle of a run, since modosu_Click runs the pending ones between
    // two files. Without this guard an edit could change the state under the loop.
    if (running_ || closing_) return;
    if (box != ControlId::Text2 && box != ControlId::Text5 && box != ControlId::Text6) return;
    const TextBox& target = text_box(box);
    if (!target.enabled) return;
    // The box itself refuses a text longer than its maximum length.
    if (target.max_length > 0 &&
        code_point_count(text) > static_cast<std::size_t>(target.max_length))
        return;
    set_text(box, text);
}

void MainWindow::user_chooses_option(ControlId option) {
    if (running_ || closing_) return;
    select_option(option);
}

void MainWindow::user_chooses_item(ControlId list, int row) {
    if (running_ || closing_) return;
    auto& box = list_box(list);
    if (row < 0 || static_cast<std::size_t>(row) >= box.items.size()) return;
    // The index is stored before the handler runs, so the handler starts with the new row already
    // selected.
    box.list_index = row;
    if (list == ControlId::List1)
        List1_Click();
    else
        List2_Click();
}

void MainWindow::user_chooses_pattern(int index) {
    if (running_ || closing_) return;
    if (index < 0 || static_cast<std::size_t>(index) >= s_.Combo1.items.size()) return;
    s_.Combo1.text = s_.Combo1.items[static_cast<std::size_t>(index)];
    // The text was written straight into the state, so the change is reported by hand here, ahead
    // of the click.
    changed(ControlId::Combo1);
    Combo1_Click();
}

void MainWindow::user_chooses_drive(const Drive& drive) {
    if (running_ || closing_) return;
    set_drive(drive);
}

void MainWindow::user_opens_folder(const NativePath& folder) {
    if (running_ || closing_) return;
    set_dir_path(folder);
}

void MainWindow::user_opens_folder_from_outside(const NativePath& folder) {
    if (running_ || closing_) return;
    const Drive drive = p_.drives.drive_of(folder);
    // The drive goes first, and only if it differs. It is compared again afterwards because
    // set_drive may leave the old one in place, and the folder must not be opened then.
    if (!(s_.Drive1.drive == drive)) {
        set_drive(drive);
        // The drive could not be entered: its message has been shown.
        if (!(s_.Drive1.drive == drive)) return;
    }
    set_dir_path(folder);
}

void MainWindow::user_clicks(ControlId control) {
    if (running_ || closing_) return;
    using Handler = void (MainWindow::*)();
    // The size must match the rows: a missing row would leave a pair with a null handler.
    static constexpr std::array<std::pair<ControlId, Handler>, 18> kClicks = {{
        {ControlId::modosu, &MainWindow::modosu_Click},
        {ControlId::maindisp, &MainWindow::maindisp_Click},
        {ControlId::Command1, &MainWindow::Command1_Click},
        {ControlId::Command2, &MainWindow::Command2_Click},
        {ControlId::Command3, &MainWindow::Command3_Click},
        {ControlId::Command4, &MainWindow::Command4_Click},
        {ControlId::owari, &MainWindow::owari_Click},
        {ControlId::keta_kotei, &MainWindow::keta_kotei_Click},
        {ControlId::keta_2, &MainWindow::keta_2_Click},
        {ControlId::keta_3, &MainWindow::keta_3_Click},
        {ControlId::keta_4, &MainWindow::keta_4_Click},
        {ControlId::keta_5, &MainWindow::keta_5_Click},
        {ControlId::keta_auto, &MainWindow::keta_auto_Click},
        {ControlId::satsuei_jun, &MainWindow::satsuei_jun_Click},
        {ControlId::kanren, &MainWindow::kanren_Click},
        {ControlId::how_to, &MainWindow::how_to_Click},
        {ControlId::version, &MainWindow::version_Click},
        {ControlId::howtouse, &MainWindow::howtouse_Click},
    }};
    // The settings' items cannot be reached while their menu is disabled.
    const bool in_settings = control >= ControlId::keta_kotei && control <= ControlId::kanren;
    // The range test needs ControlId to keep the settings' items together, from keta_kotei to
    // kanren.
    if (in_settings && !s_.set_dat.enabled) return;
    if (control == ControlId::modosu && !s_.modosu.enabled) return;
    // A control without a row here does nothing.
    for (const auto& [id, handler] : kClicks)
        if (id == control) return (this->*handler)();
}

void MainWindow::user_focuses(ControlId control) {
    if (running_ || closing_) return;
    set_focus(control);
}

// Returns true when the window may close. During a run the request is only noted in close_held_
// and refused for now.
bool MainWindow::user_requests_close() {
    if (running_) {
        close_held_ = true;
        return false;
    }
    int cancel = 0;
    // The handler gets cancel by reference; any value but 0 keeps the window open.
    maindisp_QueryUnload(cancel, 0);
    return cancel == 0;
}

}  // namespace kronabel
