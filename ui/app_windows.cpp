/*
 * Runs one modal dialog at a time from a window id and closes windows by the same id.
 */
#include "app_windows.h"

#include <QDialog>
#include <memory>

#include "about_window.h"
#include "manual_window.h"

namespace kronabel {

void AppWindows::open_modal(WindowId window) {
    if (window == WindowId::maindisp) return;
    std::unique_ptr<QDialog> dialog;
    if (window == WindowId::help_m)
        dialog = std::make_unique<AboutWindow>(main_);
    else
        dialog = std::make_unique<ManualWindow>(main_);
    open_ = dialog.get();
    open_id_ = window;
    // Blocks until the dialog ends; its deletion on return then sets the QPointer `open_` back to
    // null.
    dialog->exec();
}

void AppWindows::close(WindowId window) {
    if (window == WindowId::maindisp) {
        if (main_) main_->close();
    } else if (open_ && open_id_ == window) {
        open_->close();
    }
}

}  // namespace kronabel
