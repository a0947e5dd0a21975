#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/main_window.h"
#include "core/model_observer.h"
#include "name_list_box.h"
#include "photo_tip.h"
#include "win32_platform.h"

namespace kronabel {

// The main window `maindisp` with the standard controls, drawn from the
// layout table and bound to the window model: the model's changes are
// shown, the user's own clicks and keys become its operations, and nothing
// else does (a list's selection is cleared again at once, so that no name
// stays chosen).
class MainFrame final : public ModelObserver {
  public:
    // `once_shown` runs once the window has been shown and drawn: work the
    // first window need not wait for (the drives' volume names); the drive
    // list is drawn again after it.
    MainFrame(MainWindow& model, Drives& drives, FileSystem& file_system, Win32EventPump& pump,
              std::function<void()> once_shown = {});
    ~MainFrame() override;
    // Creates the window and its controls, runs maindisp Load, shows it.
    HWND create();

    // Whether `m` is input that must not reach its control: the wheel over
    // a closed drop-down would change its choice; Alt let go after Alt+Down
    // would open the menu bar.
    bool drops(const MSG& m);
    // Tab and Shift+Tab move the focus in the layout's tab order (the
    // z-order, which the dialog manager would follow, is the drawing
    // order); Enter presses a focused button. Whether `m` was such a key.
    bool tabs(const MSG& m);

    void control_changed(ControlId control) override;
    void rows_appended(ControlId list, std::size_t first, std::size_t count) override;
    void row_removed(ControlId list, std::size_t row) override;
    void list_cleared(ControlId list) override;
    void focus_changed(ControlId control) override;
    void run_state_changed(bool running) override;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void build_controls();
    void build_menus();
    void lay_out();
    void fit_label(ControlId id);
    void command(int id, int code, HWND control);
    void sync_text(ControlId id);
    void sync_patterns();
    void sync_drives();
    void sync_folders();
    void sync_menus();
    void load_folder_icons();
    void draw_folder(const DRAWITEMSTRUCT& item);
    void draw_button(const DRAWITEMSTRUCT& item);
    void open_dropped(HDROP drop);
    void combo_notified(ControlId id, int code, HWND box);
    HWND control(ControlId id) const;
    int px(int twips) const;

    MainWindow& model_;
    Drives& drives_;
    FileSystem& file_system_;
    Win32EventPump& pump_;
    std::function<void()> once_shown_;
    HWND window_ = nullptr;
    HMENU menu_ = nullptr, settings_ = nullptr, fixed_ = nullptr;
    UINT dpi_ = 96;
    std::map<ControlId, HWND> controls_;
    std::map<ControlId, std::unique_ptr<NameListBox>> file_lists_;
    std::unique_ptr<PhotoTip> photo_tip_;
    std::map<ControlId, HBRUSH> brushes_;
    std::vector<HFONT> fonts_;
    std::vector<Drive> drive_items_;
    // The folder list's rows: each folder, how deep it lies, and whether it
    // is open (the drive's root down to the current folder).
    struct FolderRow {
        NativePath path;
        int depth = 0;
        bool open = false;
    };
    std::vector<FolderRow> folder_rows_;
    HICON open_folder_icon_ = nullptr, folder_icon_ = nullptr;
    bool syncing_ = false;
    // Per drop-down: whether its list is open, and the row last chosen.
    std::map<ControlId, bool> list_open_;
    std::map<ControlId, int> last_choice_;
    // Whether a key other than Alt was pressed while Alt is held.
    bool alt_chord_ = false;
};

}  // namespace kronabel
