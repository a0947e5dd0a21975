/*
 * Carries the window model's state and the writes to it. Controls are found by id through tables
 * of member pointers. Most setters return early when the value is unchanged; otherwise they store
 * it, tell the observer and then run the control's own handler, if it has one. One write can
 * therefore set off a chain: a new drive changes the folder, which lists the files again. The
 * constructor only fills in the starting drive and folder, so `maindisp_Load` has to run before
 * the lists and patterns hold anything.
 */
#include "main_window.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "centring.h"
#include "messages.h"
#include "utf8.h"

namespace kronabel {

MainWindow::MainWindow(Platform platform) : p_(platform) {
    // The lists of the layout start on the process's current drive and
    // folder.
    s_.Drive1.drive = p_.drives.current_drive();
    // Stored directly, not through the setters, so no change event lists the folder before
    // `maindisp_Load` has set a pattern.
    s_.Dir1.path = p_.drives.current_folder(s_.Drive1.drive);
    s_.File1.path = s_.Dir1.path;
}

// --- Control access -------------------------------------------------------

namespace {

// The controls of one kind in the state, by name. A name that is not of
// that kind is a fault of the caller: it stops the program rather than
// answering with some other control.
template <typename Control, std::size_t N>
Control& control_in(MainWindowState& s,
                    const std::array<std::pair<ControlId, Control MainWindowState::*>, N>& table,
                    ControlId id) {
    // Each row pairs an id with a pointer to a member, and `s.*member` applies it to this state.
    // The reference returned lives as long as the state does.
    for (const auto& [name, member] : table)
        if (name == id) return s.*member;
    std::fprintf(stderr, "kronabel: control %d is not of this kind\n", static_cast<int>(id));
    std::abort();
}

using S = MainWindowState;
using C = ControlId;
// The size must equal the number of rows. A spare row would be zero-filled and pair `maindisp`,
// the first id, with a null member pointer.
constexpr std::array<std::pair<C, TextBox S::*>, 6> kTextBoxes = {{
    {C::Text1, &S::Text1},
    {C::Text2, &S::Text2},
    {C::Text3, &S::Text3},
    {C::Text4, &S::Text4},
    {C::Text5, &S::Text5},
    {C::Text6, &S::Text6},
}};
constexpr std::array<std::pair<C, ListBox S::*>, 2> kListBoxes = {{
    {C::List1, &S::List1},
    {C::List2, &S::List2},
}};
// Label4 and Label6 have no row, so asking for either ends in the abort above.
constexpr std::array<std::pair<C, Label S::*>, 5> kLabels = {{
    {C::Label1, &S::Label1},
    {C::Label2, &S::Label2},
    {C::Label3, &S::Label3},
    {C::Label5, &S::Label5},
    {C::Label8, &S::Label8},
}};
constexpr std::array<std::pair<C, MenuItem S::*>, 9> kMenuItems = {{
    {C::keta_2, &S::keta_2},
    {C::keta_3, &S::keta_3},
    {C::keta_4, &S::keta_4},
    {C::keta_5, &S::keta_5},
    {C::keta_auto, &S::keta_auto},
    {C::satsuei_jun, &S::satsuei_jun},
    {C::kanren, &S::kanren},
    {C::set_dat, &S::set_dat},
    {C::modosu, &S::modosu},
}};

}  // namespace

TextBox& MainWindow::writable_text_box(ControlId box) {
    return control_in(s_, kTextBoxes, box);
}

ListBox& MainWindow::list_box(ControlId list) {
    return control_in(s_, kListBoxes, list);
}

Label& MainWindow::writable_label(ControlId id) {
    return control_in(s_, kLabels, id);
}

MenuItem& MainWindow::writable_menu_item(ControlId item) {
    return control_in(s_, kMenuItems, item);
}

// The cast lets the const reader share the one lookup. Nothing is written on the way, and the
// caller gets a const reference.
const TextBox& MainWindow::text_box(ControlId box) const {
    return const_cast<MainWindow*>(this)->writable_text_box(box);
}

const Label& MainWindow::label(ControlId id) const {
    return const_cast<MainWindow*>(this)->writable_label(id);
}

const MenuItem& MainWindow::menu_item(ControlId item) const {
    return const_cast<MainWindow*>(this)->writable_menu_item(item);
}

// The observer is optional; without one the state still changes and the handlers still run.
void MainWindow::changed(ControlId id) {
    if (observer_) observer_->control_changed(id);
}

// --- Writes ---------------------------------------------------------------

void MainWindow::set_text(ControlId box, const std::string& text) {
    TextBox& target = writable_text_box(box);
    // Writing the text already there raises no event, so a handler that writes back the same text
    // does not start itself again. `max_length` is not applied here.
    if (target.text == text) return;
    target.text = text;
    changed(box);
    if (box == ControlId::Text2) Text2_Change();
    if (box == ControlId::Text6) Text6_Change();
}

// Any id other than Option1 counts as Option2. Both values are set before either change is
// announced, so the observer does not see both options on at once.
void MainWindow::select_option(ControlId option) {
    OptionButton& chosen = option == ControlId::Option1 ? s_.Option1 : s_.Option2;
    OptionButton& other = option == ControlId::Option1 ? s_.Option2 : s_.Option1;
    if (chosen.value) return;
    chosen.value = true;
    other.value = false;
    changed(ControlId::Option1);
    changed(ControlId::Option2);
    if (option == ControlId::Option1)
        Option1_Click();
    else
        Option2_Click();
}

void MainWindow::set_dir_path(const NativePath& folder) {
    // Must come before Dir1_Change, which reads the drive's current folder back. Otherwise it
    // would find the former folder there and undo the choice.
    p_.drives.set_current_folder(folder);
    if (s_.Dir1.path.native() == folder.native()) return;
    s_.Dir1.path = folder;
    changed(ControlId::Dir1);
    Dir1_Change();
}

// Takes the folder from the drive, so there is nothing to record with `p_.drives` as in the
// overload above.
void MainWindow::set_dir_path(const Drive& drive) {
    const NativePath folder = p_.drives.current_folder(drive);
    if (s_.Dir1.path.native() == folder.native()) return;
    s_.Dir1.path = folder;
    changed(ControlId::Dir1);
    Dir1_Change();
}

void MainWindow::set_drive(const NativePath& path_on_drive) {
    set_drive(p_.drives.drive_of(path_on_drive));
}

void MainWindow::set_drive(const Drive& drive) {
    // Drives compare by root alone, so a different label on the same root is no change.
    if (s_.Drive1.drive == drive) return;
    s_.Drive1.drive = drive;
    changed(ControlId::Drive1);
    Drive1_Change();
}

void MainWindow::set_focus(ControlId control) {
    // The two previews are not recorded as the focus here; their own handlers decide what happens.
    if (control == ControlId::Text3) return Text3_GotFocus();
    if (control == ControlId::Text4) return Text4_GotFocus();
    s_.focus = control;
    if (observer_) observer_->focus_changed(control);
}

// Command1 is in none of the tables, so its caption is picked out by hand; any other id must be a
// label in `kLabels`.
void MainWindow::set_caption(ControlId id, const std::string& caption) {
    std::string& target =
        id == ControlId::Command1 ? s_.Command1.caption : writable_label(id).caption;
    if (target == caption) return;
    target = caption;
    changed(id);
}

void MainWindow::set_visible(ControlId box, bool visible) {
    TextBox& target = writable_text_box(box);
    if (target.visible == visible) return;
    target.visible = visible;
    changed(box);
}

void MainWindow::set_enabled(ControlId id, bool enabled) {
    // Of the menu items only these two can be enabled or disabled here. Any other id is looked up
    // as a text box and aborts if it is not one.
    bool& target = id == ControlId::set_dat || id == ControlId::modosu
                       ? writable_menu_item(id).enabled
                       : writable_text_box(id).enabled;
    if (target == enabled) return;
    target = enabled;
    changed(id);
}

void MainWindow::set_checked(ControlId item, bool checked) {
    MenuItem& target = writable_menu_item(item);
    if (target.checked == checked) return;
    target.checked = checked;
    changed(item);
}

// The observer gets the first new row and the count: two names added to three rows give 3 and 2.
// `names` must not be the list's own items, as inserting a vector's own range into it is
// undefined.
void MainWindow::append_rows(ControlId list, const std::vector<NativePath>& names) {
    auto& items = list_box(list).items;
    const auto first = items.size();
    items.insert(items.end(), names.begin(), names.end());
    if (observer_ && !names.empty()) observer_->rows_appended(list, first, names.size());
}

// `row` must be below the list's size; it is not checked. The selection is dropped because later
// rows move up by one.
void MainWindow::remove_row(ControlId list, std::size_t row) {
    auto& box = list_box(list);
    box.items.erase(box.items.begin() + static_cast<std::ptrdiff_t>(row));
    box.list_index = -1;
    if (observer_) observer_->row_removed(list, row);
}

void MainWindow::clear_list(ControlId list) {
    auto& box = list_box(list);
    // Release the memory of a large listing, not only its elements.
    std::vector<NativePath>().swap(box.items);
    box.list_index = -1;
    if (observer_) observer_->list_cleared(list);
}

// The list writers do not update the counts themselves, so call this after the lists change.
void MainWindow::write_count_labels() {
    set_caption(ControlId::Label1, text::kListCountPrefix + std::to_string(s_.List1.items.size()) +
                                       text::kCountSuffix);
    set_caption(ControlId::Label2, text::kSelectionCountPrefix +
                                       std::to_string(s_.List2.items.size()) + text::kCountSuffix);
}

void MainWindow::empty_previews() {
    set_text(ControlId::Text3, "");
    set_text(ControlId::Text4, "");
}

// --- The window's own operations --------------------------------------

void MainWindow::maindisp_Load() {
    set_caption(ControlId::Label5, text::kTitle);
    s_.keta_label = s_.Label8.caption;
    s_.lower_case = 0;
    // Sets `ext_pattern`, which is copied to File1 below and must be there before `disp_data1`
    // lists.
    combodat_set();
    set_caption(ControlId::Command1, text::kToLowerCase);
    s_.File1.pattern = s_.ext_pattern;
    disp_data1();
    select_option(ControlId::Option1);
    s_.window.height = 5680;
    s_.window.width = 10370;
    // The rule runs from 50 to 10370 - 150 = 10220 twips, so the width has to be set first.
    s_.Line1 = Line{50, 0, s_.window.width - 150, 0};
    changed(ControlId::Line1);
    centre();
}

// On a screen of 19200 by 15360 twips, a window of 10370 by 5680 gets left 8830 / 2 = 4415 and top
// 9680 / 2 = 4840.
void MainWindow::centre() {
    const Place place = centred(s_.window.width, s_.window.height, p_.screen.width_twips(),
                                p_.screen.height_twips());
    s_.window.left = place.left;
    s_.window.top = place.top;
    changed(ControlId::maindisp);
}

void MainWindow::maindisp_Click() {
    centre();
}

void MainWindow::maindisp_QueryUnload(int& /*cancel*/, int /*reason*/) {
    owari_Click();
}

void MainWindow::owari_Click() {
    // Closing the main window raises its close request once more; that
    // second pass finds the window closing and does nothing.
    if (closing_) return;
    // Set before the windows close, because closing the main one can come back here through
    // `maindisp_QueryUnload`.
    closing_ = true;
    p_.windows.close(WindowId::howto_use);
    p_.windows.close(WindowId::help_m);
    p_.windows.close(WindowId::maindisp);
}

void MainWindow::how_to_Click() {
    p_.windows.open_modal(WindowId::howto_use);
}

void MainWindow::version_Click() {
    p_.windows.open_modal(WindowId::help_m);
}

void MainWindow::howtouse_Click() {
    p_.help.show_contents(text::kHelpFile);
}

}  // namespace kronabel
