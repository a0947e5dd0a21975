// The drive, folder and pattern choice, and the candidate and selection
// lists.
#include <memory>
#include <set>

#include "error_number.h"
#include "main_window.h"
#include "messages.h"
#include "pattern_table.h"

namespace kronabel {

// List2 must be empty before the new listing: `show_listed` leaves out names found there, and a
// name chosen in the former folder would hide its namesake in this one.
void MainWindow::disp_data1() {
    clear_list(ControlId::List1);
    clear_list(ControlId::List2);
    set_caption(ControlId::Label3, display_name(s_.File1.path));
    list_files();
}

void MainWindow::list_files() {
    // Numbers this listing so that late dates can be matched to it. If listing 4 still waits when
    // listing 5 starts, the callback of 4 finds 5 in `listing_` and drops its order.
    const unsigned listing = ++listing_;
    std::vector<NativePath> names = p_.file_system.list_files(s_.File1.path, s_.File1.pattern);
    if (!s_.satsuei_jun.checked || !p_.photos || names.size() < 2) {
        show_listed(names);
        return;
    }
    // List1 stays empty until the order is known: a name chosen from it
    // meanwhile, or "→", would take the name order.
    clear_list(ControlId::List1);
    write_count_labels();
    // The callback holds its own share of the names, so they are still there if the dates arrive
    // after this call has returned.
    auto listed = std::make_shared<const std::vector<NativePath>>(std::move(names));
    p_.photos->read_dates(s_.File1.path, *listed,
                          [this, listing, listed](const std::vector<PhotoDates>& dates) {
                              // A listing made since, or a run begun, takes no older order.
                              if (listing != listing_) return;
                              // Without one entry per name the dates cannot be paired with the
                              // files, so the file system's order is used.
                              if (dates.size() != listed->size()) {
                                  show_listed(*listed);
                                  return;
                              }
                              std::vector<NativePath> ordered;
                              ordered.reserve(listed->size());
                              // The order is a row of positions in `listed`: for a, b, c the
                              // positions 2, 0, 1 give c, a, b.
                              for (const std::size_t i : order_by_time_taken(dates))
                                  ordered.push_back((*listed)[i]);
                              show_listed(ordered);
                          });
}

void MainWindow::show_listed(std::vector<NativePath> names) {
    // The names already chosen stay in List2 as they are.
    if (!s_.List2.items.empty()) {
        // With b in List2, a listing of a, b, c leaves a and c, in their order.
        std::set<NativePath::string_type> chosen;
        for (const auto& name : s_.List2.items) chosen.insert(name.native());
        std::erase_if(names,
                      [&chosen](const NativePath& n) { return chosen.count(n.native()) > 0; });
    }
    clear_list(ControlId::List1);
    append_rows(ControlId::List1, names);
    write_count_labels();
}

void MainWindow::satsuei_jun_Click() {
    // The tick changes first, because `list_files` reads it to choose the order.
    set_checked(ControlId::satsuei_jun, !s_.satsuei_jun.checked);
    // List1 again in the new order.
    list_files();
}

void MainWindow::Drive1_Change() {
    if (const int error = p_.drives.change_current_drive(s_.Drive1.drive)) {
        drive_failure(error);
        return;
    }
    // If the folder changes, Dir1_Change runs inside this call. If it is the one already shown, no
    // event runs, and the lines below are what list it again.
    set_dir_path(s_.Drive1.drive);
    s_.File1.path = s_.Dir1.path;
    disp_data1();
}

// Only the unavailable-device error shows its own text. If the drive gone back to fails as well,
// `set_drive` finds it already selected and returns, which ends the chain.
void MainWindow::drive_failure(int error) {
    p_.dialogs.show(Message{error == kErrorDeviceUnavailable ? p_.error_texts.text(error)
                                                             : text::kUnknownError});
    // Selecting the drive of the folder still shown runs Drive1 Change for
    // it, which lists that folder again.
    set_drive(s_.Dir1.path);
    for (const auto box :
         {ControlId::Text1, ControlId::Text2, ControlId::Text3, ControlId::Text4, ControlId::Text6})
        set_text(box, "");
}

void MainWindow::Dir1_Change() {
    // When the drive's current folder is already in Dir1, this returns without a further
    // Dir1_Change, so the event does not call itself again.
    set_dir_path(s_.Drive1.drive);
    s_.File1.path = s_.Dir1.path;
    disp_data1();
}

// The pattern must reach File1 before Dir1_Change, which lists with it and also empties List2.
void MainWindow::Combo1_Click() {
    s_.ext_pattern = s_.Combo1.text;
    s_.File1.pattern = s_.ext_pattern;
    set_focus(ControlId::Text2);
    Dir1_Change();
}

void MainWindow::Command1_Click() {
    if (s_.lower_case == 0) {
        s_.lower_case = 1;
        set_caption(ControlId::Command1, text::kToUpperCase);
    } else {
        s_.lower_case = 0;
        set_caption(ControlId::Command1, text::kToLowerCase);
    }
    combodat_set();
}

// Needs at least one pattern in the column. It leaves File1.pattern alone; `maindisp_Load` and
// Combo1_Click copy the pattern there themselves.
void MainWindow::combodat_set() {
    const auto& column = patterns_for(s_.lower_case);
    s_.Combo1.items.assign(column.begin(), column.end());
    s_.Combo1.text = s_.Combo1.items[0];
    s_.ext_pattern = s_.Combo1.items[0];
    changed(ControlId::Combo1);
}

// Does nothing without a valid selection. With row 1 of a, b, c selected, b goes to the end of the
// other list and the selection is cleared.
void MainWindow::transfer_one(ControlId from, ControlId to) {
    const ListBox& source = list_box(from);
    if (source.list_index < 0 || static_cast<std::size_t>(source.list_index) >= source.items.size())
        return;
    const auto row = static_cast<std::size_t>(source.list_index);
    append_rows(to, {source.items[row]});
    remove_row(from, static_cast<std::size_t>(list_box(from).list_index));
    write_count_labels();
}

void MainWindow::transfer_all(ControlId from, ControlId to) {
    // Copies before clearing, since `clear_list` destroys the names being read.
    append_rows(to, list_box(from).items);
    clear_list(from);
    write_count_labels();
    set_focus(ControlId::Text2);
}

}  // namespace kronabel
