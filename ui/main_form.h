#pragma once

#include <QMainWindow>
#include <map>

#include "core/main_window.h"
#include "file_list_model.h"
#include "progress_painter.h"

class QAction;
class QMenu;
class QLineEdit;

namespace kronabel {

class FolderList;
class InputBlocker;
class PatternBox;
class PhotoTip;

// The main window as drawn. Each widget mirrors a control of the window
// model; each user event runs the model's operation, and the model's
// reports bring the widgets up to date. Its parts live in files of their
// own: building the widgets and menus (main_form_build.cpp), the event
// table (main_form_events.cpp), keeping the widgets in step with the model
// (main_form_sync.cpp).
class MainForm final : public QMainWindow, public ModelObserver {
    Q_OBJECT
  public:
    MainForm(MainWindow& model, Drives& drives, FileSystem& file_system, InputBlocker& blocker);
    ~MainForm() override;

    // The widget of a control, or nullptr (File1 has none).
    QWidget* control(ControlId id) const;
    QAction* menu_action(ControlId id) const;

    // Runs `maindisp` Load and applies its size and place.
    void load();
    // Shows the latest progress line now (before a message box opens).
    void flush_progress();
    // Shows the photo of the name under the pointer or the cursor of
    // either file list, read by `reader`.
    void show_photos(PhotoReader& reader);
    PhotoTip* photo_tip() const { return photo_tip_; }

    // The widget of a control as the kind it is.
    template <typename W>
    W* widget(ControlId id) const {
        auto* w = qobject_cast<W*>(control(id));
        if (!w)
            qFatal("kronabel: control %d is not a %s", static_cast<int>(id),
                   W::staticMetaObject.className());
        return w;
    }

    void control_changed(ControlId id) override;
    void rows_appended(ControlId list, std::size_t first, std::size_t count) override;
    void row_removed(ControlId list, std::size_t row) override;
    void list_cleared(ControlId list) override;
    void focus_changed(ControlId id) override;
    void run_state_changed(bool running) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_controls();
    void build_menus();
    void connect_events();
    void sync_text(ControlId id);
    void sync_list_current(ControlId list);
    void refresh_drives();
    void sync_drives();
    void sync_folders();
    void place_window();

    MainWindow& model_;
    Drives& drives_;
    FileSystem& file_system_;
    InputBlocker& blocker_;
    QWidget* inner_ = nullptr;
    std::map<ControlId, QWidget*> controls_;
    std::map<ControlId, QAction*> actions_;
    QMenu* settings_menu_ = nullptr;
    FileListModel* list1_ = nullptr;
    FileListModel* list2_ = nullptr;
    std::vector<Drive> drive_items_;
    bool syncing_ = false;  // widgets are being brought up to date
    ProgressPainter progress_;
    PhotoTip* photo_tip_ = nullptr;
};

}  // namespace kronabel
