#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "core/windows.h"

namespace kronabel {

// Opens the about and quick manual windows, built anew at every opening,
// and closes the program's windows.
class AppWindows final : public Windows {
  public:
    void set_main(QWidget* main) { main_ = main; }
    void open_modal(WindowId window) override;
    void close(WindowId window) override;
    // The small window that is open, if any.
    QDialog* open_window() const { return open_; }

  private:
    QPointer<QWidget> main_;
    QPointer<QDialog> open_;
    WindowId open_id_ = WindowId::maindisp;
};

}  // namespace kronabel
