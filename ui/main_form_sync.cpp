// Keeping the widgets in step with the window model's reports.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "drive_box.h"
#include "file_list_view.h"
#include "folder_list.h"
#include "input_blocker.h"
#include "main_form.h"
#include "option_widget.h"
#include "pattern_box.h"
#include "photo_tip.h"
#include "qt_text.h"
#include "twips.h"

namespace kronabel {

namespace {

// A label that is empty or merely repeats the root adds nothing, so the root stands alone.
// Otherwise a label CARD gives the root's display name followed by two spaces and [CARD].
QString drive_text(const Drive& d) {
    const QString root = qs(display_name(d.root));
    return d.label.empty() || d.label == d.root.native()
               ? root
               : root + QStringLiteral("  [") + qs(d.label) + QStringLiteral("]");
}

}  // namespace

// Works for single-line and multi-line boxes alike. The text is written only where it differs,
// because setting it anew moves the user's cursor even when the words are the same. The id must
// name a control that exists, since its widget is used unchecked.
void MainForm::sync_text(ControlId id) {
    const TextBox* box = &model_.text_box(id);
    QWidget* w = control(id);
    const QString text = qs(box->text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != text) edit->setText(text);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        if (multi->toPlainText() != text) multi->setPlainText(text);
    }
    w->setEnabled(box->enabled);
    w->setVisible(box->visible);
}

// Clearing the selection model drops the current row as well as the selection; clearSelection()
// would leave the current row in place.
void MainForm::sync_list_current(ControlId list) {
    widget<FileListView>(list)->selectionModel()->clear();
}

// Keeps drive_items_ and the rows of the box parallel: entry i of one is row i of the other.
// sync_drives relies on this when it turns a position in the vector into a row.
void MainForm::refresh_drives() {
    drive_items_ = drives_.list();
    auto* box = widget<QComboBox>(ControlId::Drive1);
    // clear() and the first addItem() each move the box's current index; the flag marks these as
    // the form's own changes, not a choice of the user.
    syncing_ = true;
    box->clear();
    for (const auto& d : drive_items_) box->addItem(drive_text(d));
    syncing_ = false;
    sync_drives();
}

void MainForm::sync_drives() {
    const Drive& drive = model_.state().Drive1.drive;
    auto it = std::find(drive_items_.begin(), drive_items_.end(), drive);
    auto* box = widget<QComboBox>(ControlId::Drive1);
    if (it == drive_items_.end()) {
        // The model may stand on a drive that the last listing did not hold. It is added to the
        // vector and the box together, so that their rows still match.
        drive_items_.push_back(drive);
        box->addItem(drive_text(drive));
        // push_back may move the vector's storage, so the old iterator cannot be used again. With
        // three drives listed before, the new one is found at index 3.
        it = drive_items_.end() - 1;
    }
    syncing_ = true;
    box->setCurrentIndex(static_cast<int>(it - drive_items_.begin()));
    // This also ends the span that control_changed opened, so its Drive1 case changes no widget
    // after the call.
    syncing_ = false;
}

// The drive is worked out from the folder itself, not read from the state of Drive1.
void MainForm::sync_folders() {
    const NativePath& folder = model_.state().Dir1.path;
    widget<FolderList>(ControlId::Dir1)
        ->show_folder(folder, drives_.drive_of(folder), drive_items_);
}

// The id says only what changed; the new values are read from the model. Ids without a case of
// their own are ignored.
void MainForm::control_changed(ControlId id) {
    const MainWindowState& s = model_.state();
    syncing_ = true;
    switch (id) {
        // Text1 is not written here but left to progress_: during a run it is only told of the
        // change, otherwise it is flushed at once.
        case ControlId::Text1:
            if (model_.running())
                progress_.changed();
            else
                progress_.flush();
            break;
        case ControlId::Text2:
        case ControlId::Text3:
        case ControlId::Text4:
        case ControlId::Text5:
        case ControlId::Text6:
            sync_text(id);
            break;
        case ControlId::Label1:
        case ControlId::Label2:
        case ControlId::Label3:
        case ControlId::Label5:
        case ControlId::Label8: {
            const Label& label = model_.label(id);
            auto* w = widget<QLabel>(id);
            w->setText(lines(label.caption));
            if (id == ControlId::Label3) w->adjustSize();  // one line, as wide as its text
            break;
        }
        case ControlId::Command1:
            widget<QPushButton>(id)->setText(qs(s.Command1.caption));
            break;
        case ControlId::Combo1: {
            auto* box = widget<PatternBox>(id);
            QStringList items;
            for (const auto& item : s.Combo1.items) items << qs(item);
            QStringList shown;
            for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
            // The entries are compared first, so that a report of new text alone does not empty
            // and refill the list.
            if (shown != items) {
                box->clear();
                box->addItems(items);
            }
            // Set last, because refilling an emptied box makes its first entry current and puts
            // that entry into the edit field.
            box->setEditText(qs(s.Combo1.text));
            break;
        }
        // Either id sets both buttons. Qt refuses to uncheck the checked button of an
        // auto-exclusive group, so on a change from Option1 to Option2 it is the second call that
        // moves the mark.
        case ControlId::Option1:
        case ControlId::Option2:
            widget<QRadioButton>(ControlId::Option1)->setChecked(s.Option1.value);
            widget<QRadioButton>(ControlId::Option2)->setChecked(s.Option2.value);
            break;
        case ControlId::Drive1:
            sync_drives();
            break;
        case ControlId::Dir1:
            sync_folders();
            break;
        case ControlId::modosu:
            actions_[id]->setEnabled(s.modosu.enabled);
            break;
        // set_dat is a whole submenu, so it is greyed through the action that opens it.
        case ControlId::set_dat:
            settings_menu_->menuAction()->setEnabled(s.set_dat.enabled);
            break;
        case ControlId::keta_2:
        case ControlId::keta_3:
        case ControlId::keta_4:
        case ControlId::keta_5:
        case ControlId::keta_auto:
        case ControlId::satsuei_jun:
        case ControlId::kanren: {
            // Only the checked item is checkable: an unchecked one shows no
            // mark at all, not an empty box.
            const bool checked = model_.menu_item(id).checked;
            // Checkable comes first, since a mark shows only on a checkable action.
            actions_[id]->setCheckable(checked);
            actions_[id]->setChecked(checked);
        } break;
        case ControlId::maindisp:
            place_window();
            break;
        case ControlId::Line1:
            // Both ends are converted before subtracting, so the right end falls where px() puts
            // x2: ends at 10 and 110 give a width of 100. The line is always horizontal and one
            // pixel high.
            control(id)->setGeometry(px(s.Line1.x1), px(s.Line1.y1),
                                     px(s.Line1.x2) - px(s.Line1.x1), 1);
            break;
        default:
            break;
    }
    syncing_ = false;
}

// The view's current row is cleared before the rows change, so that no
// change of the rows moves it to a row the user did not choose.
void MainForm::rows_appended(ControlId list, std::size_t first, std::size_t count) {
    sync_list_current(list);
    syncing_ = true;
    (list == ControlId::List1 ? list1_ : list2_)->appended(first, count);
    syncing_ = false;
}

// Were the removed row still current, Qt would make a neighbouring row current in its place; with
// no current row there is nothing to move.
void MainForm::row_removed(ControlId list, std::size_t row) {
    sync_list_current(list);
    syncing_ = true;
    (list == ControlId::List1 ? list1_ : list2_)->removed(row);
    syncing_ = false;
}

void MainForm::list_cleared(ControlId list) {
    sync_list_current(list);
    syncing_ = true;
    (list == ControlId::List1 ? list1_ : list2_)->cleared();
    syncing_ = false;
}

void MainForm::focus_changed(ControlId id) {
    // A control without a widget is passed over. setFocus() can send focus events before it
    // returns, hence the flag around it.
    if (QWidget* w = control(id)) {
        syncing_ = true;
        w->setFocus();
        syncing_ = false;
    }
}

void MainForm::run_state_changed(bool running) {
    // At the end of a run the progress is flushed before the blocker is switched off. At the start
    // nothing is flushed, and the photo tip, if there is one, hides itself.
    if (!running) progress_.flush();
    blocker_.set_active(running);
    if (photo_tip_) photo_tip_->set_running(running);
}

}  // namespace kronabel
