// The window's event table: which user event runs which operation of the
// window model. Only these run anything; every one is a user's own action,
// never a change Qt makes by itself (focus, activation, a removed row).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "drive_box.h"
#include "file_list_view.h"
#include "folder_list.h"
#include "main_form.h"
#include "option_widget.h"
#include "pattern_box.h"
#include "qt_text.h"

namespace kronabel {

// The signals used for the fields, options and drop-downs are ones that setText, setChecked and
// setCurrentIndex do not raise, so the sync methods can write to those widgets without running the
// model again. The widgets must already be built.
void MainForm::connect_events() {
    for (const auto id :
         {ControlId::Command1, ControlId::Command2, ControlId::Command3, ControlId::Command4})
        connect(widget<QPushButton>(id), &QPushButton::clicked, this,
                [this, id] { model_.user_clicks(id); });
    for (const auto id : {ControlId::Text2, ControlId::Text5, ControlId::Text6})
        connect(widget<QLineEdit>(id), &QLineEdit::textEdited, this,
                [this, id](const QString& text) {
                    // The model may end up with a text other than the one typed; sync_text then
                    // writes it back, and leaves the field untouched when both agree.
                    model_.user_edits_text(id, utf8(text));
                    sync_text(id);
                });
    for (const auto id : {ControlId::Option1, ControlId::Option2})
        connect(widget<QRadioButton>(id), &QRadioButton::clicked, this, [this, id] {
            model_.user_chooses_option(id);
            // Reporting Option1 refreshes both buttons.
            control_changed(ControlId::Option1);
        });
    connect(widget<PatternBox>(ControlId::Combo1), &PatternBox::chosen, this, [this](int index) {
        model_.user_chooses_pattern(index);
        control_changed(ControlId::Combo1);
    });
    connect(widget<QComboBox>(ControlId::Drive1), qOverload<int>(&QComboBox::activated), this,
            [this](int index) {
                // Row numbers of the box are indexes into drive_items_. The box has already moved
                // by itself, so sync_drives sets it back if the model kept its old drive.
                if (index >= 0 && static_cast<std::size_t>(index) < drive_items_.size())
                    model_.user_chooses_drive(drive_items_[static_cast<std::size_t>(index)]);
                sync_drives();
            });
    connect(widget<DriveBox>(ControlId::Drive1), &DriveBox::opening, this,
            &MainForm::refresh_drives);
    connect(widget<FolderList>(ControlId::Dir1), &FolderList::folder_opened, this,
            [this](const NativePath& folder) {
                model_.user_opens_folder(folder);
                sync_folders();
            });
    for (const auto id : {ControlId::List1, ControlId::List2})
        connect(widget<FileListView>(id), &FileListView::chosen, this,
                [this, id](int row) { model_.user_chooses_item(id, row); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new widget is null when the application loses the focus, and syncing_ is set while
        // focus_changed moves the focus for the model; neither is the user's choice.
        if (syncing_ || !now) return;
        // The focus may sit on a widget inside a control, so ancestors count too. The controls are
        // built as siblings, so the first match is enough.
        for (const auto& [id, widget] : controls_)
            if (widget == now || widget->isAncestorOf(now)) return model_.user_focuses(id);
    });
}

}  // namespace kronabel
