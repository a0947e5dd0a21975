#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main_window_state.h"
#include "model_observer.h"
#include "photo_companions.h"
#include "platform.h"

namespace kronabel {

// The main window `maindisp` as a model: its state, its handlers and the
// notification rules. A write named in the rules runs its handler inside the
// write; a write of the value already held runs nothing.
class MainWindow {
  public:
    explicit MainWindow(Platform platform);

    const MainWindowState& state() const { return s_; }
    // A control of the state by its name.
    const TextBox& text_box(ControlId box) const;
    const Label& label(ControlId id) const;
    const MenuItem& menu_item(ControlId item) const;
    void set_observer(ModelObserver* observer) { observer_ = observer; }
    bool running() const { return running_; }
    bool closing() const { return closing_; }

    // --- User events. The view calls these; each runs its operation. While
    // a run is in progress user input is not delivered, so these do nothing
    // then (a close request is held instead).
    void user_edits_text(ControlId box, const std::string& text);
    void user_chooses_option(ControlId option);
    void user_chooses_item(ControlId list, int row);
    void user_chooses_pattern(int index);
    void user_chooses_drive(const Drive& drive);
    void user_opens_folder(const NativePath& folder);
    // A folder given from outside the window (a drop, the command line):
    // its drive is chosen first, then the folder opened, as the drive list
    // and the folder list would.
    void user_opens_folder_from_outside(const NativePath& folder);
    void user_clicks(ControlId control);
    void user_focuses(ControlId control);
    // A request to close the main window. Returns true when the window may
    // close now; false while a run holds the request (it closes after the
    // run) or once the window is closed.
    bool user_requests_close();

    // --- Handlers, by the names of the window's events and routines.
    void maindisp_Load();
    void maindisp_Click();
    void maindisp_QueryUnload(int& cancel, int reason);
    void owari_Click();

    void Text2_Change();
    void Text6_Change();
    void Option1_Click();
    void Option2_Click();
    void checked_off();
    void keta_auto_Click() { width_item_Click(ControlId::keta_auto); }
    void keta_2_Click() { width_item_Click(ControlId::keta_2); }
    void keta_3_Click() { width_item_Click(ControlId::keta_3); }
    void keta_4_Click() { width_item_Click(ControlId::keta_4); }
    void keta_5_Click() { width_item_Click(ControlId::keta_5); }
    void keta_kotei_Click() {}
    // 設定 > 撮影日時順に並べる: turns the order by time taken on or off.
    void satsuei_jun_Click();
    // 設定 > 関連ファイルも同じ名前にする: turns the renaming of each photo's
    // companions (its shot's other files) with it on or off.
    void kanren_Click() { set_checked(ControlId::kanren, !s_.kanren.checked); }
    void Text3_GotFocus();
    void Text4_GotFocus();

    void disp_data1();
    void Drive1_Change();
    void Dir1_Change();
    void Combo1_Click();
    void Command1_Click();
    void combodat_set();
    void List1_Click() { transfer_one(ControlId::List1, ControlId::List2); }
    void List2_Click() { transfer_one(ControlId::List2, ControlId::List1); }
    void Command2_Click() { transfer_all(ControlId::List1, ControlId::List2); }
    void Command3_Click() { transfer_all(ControlId::List2, ControlId::List1); }

    void Command4_Click();
    void change_suu();
    void change_abc();
    void shift_1(int tugi);
    void run_reset();

    // ファイル > 元に戻す: renames the files of the last run back.
    void modosu_Click();

    void how_to_Click();
    void version_Click();
    void howtouse_Click();

    // --- Writes. Those named in the notification rules run their handler.
    void set_text(ControlId box, const std::string& text);
    void select_option(ControlId option);
    void set_dir_path(const NativePath& folder);
    void set_dir_path(const Drive& drive);
    void set_drive(const NativePath& path_on_drive);
    void set_drive(const Drive& drive);
    void set_focus(ControlId control);

  private:
    TextBox& writable_text_box(ControlId box);
    ListBox& list_box(ControlId list);
    Label& writable_label(ControlId id);
    MenuItem& writable_menu_item(ControlId item);

    void set_caption(ControlId id, const std::string& caption);
    void set_visible(ControlId box, bool visible);
    void set_enabled(ControlId id, bool enabled);
    void set_checked(ControlId item, bool checked);
    void append_rows(ControlId list, const std::vector<NativePath>& names);
    void remove_row(ControlId list, std::size_t row);
    void clear_list(ControlId list);
    void write_count_labels();
    // Lists the folder's matching files in List1, less those chosen: by
    // time taken while that order is on, once their dates are read, else
    // at once as the platform lists them.
    void list_files();
    void show_listed(std::vector<NativePath> names);
    void empty_previews();
    void changed(ControlId id);

    void width_item_Click(ControlId item);
    void transfer_one(ControlId from, ControlId to);
    void transfer_all(ControlId from, ControlId to);
    void centre();
    void drive_failure(int error);

    // The renaming of one run, shared by both patterns: begin, rename the
    // files one by one and show the progress after each (either returns
    // false once the run has ended, by a failure or a held close), finish.
    // The question before a run, with every old → new pair in its details
    // (made only if they are opened); whether it was answered Yes.
    bool confirmed(const std::function<std::string(std::size_t)>& new_name);
    // Opens the folder and hands the renamer the run's plan; none when the
    // renamer refuses the run (its message shown, the run reset).
    std::unique_ptr<FolderRenamer> begin_renaming(
        const std::function<std::string(std::size_t)>& new_name);
    // Renames the k-th file of the run, with its companions while
    // 関連ファイルも同じ名前にする is on.
    bool rename_one(FolderRenamer& renamer, std::size_t k, const NativePath& old_name,
                    const std::string& new_name);
    // The shot of the k-th file: it and its companions, in one step.
    bool rename_shot(FolderRenamer& renamer, std::size_t k, const NativePath& old_name,
                     const NativePath& target);
    // The companions of the run's photos in the folder of `facts`, in run
    // order: none while 関連ファイルも同じ名前にする is off. The files listed
    // (those matching the pattern) are no one's companions: each is
    // numbered as a file of its own, or left, as the user chooses.
    std::vector<CompanionRename> run_companions(
        const FolderFacts& facts, const std::function<std::string(std::size_t)>& new_name) const;
    bool show_progress(const NativePath& old_name, const std::string& new_name);
    void finish_run();
    void begin_run();
    void end_run();
    // The failed rename's message: the error's text, and where its file was
    // left when it could go back to neither name.
    std::string failure_text(int error, const FolderRenamer& renamer);
    void fail_run(const std::string& text);
    bool stop_requested() const { return close_held_; }
    void advance_letters();
    std::string letter_group() const;

    // The renames of the run in progress, and of the last run that renamed
    // anything: what 元に戻す puts back. Kept in memory only.
    struct RunRecord {
        NativePath folder_path;
        std::string identity;
        std::vector<std::pair<NativePath, NativePath>> renamed;  // old, new
        // How many of `renamed` each shot holds, in order; empty: one each.
        std::vector<std::size_t> shots;
    };
    void keep_for_undo();
    // The renames made so far written through to the folder's volume,
    // before a message tells the user the run is over.
    void make_run_durable();

    MainWindowState s_;
    RunRecord this_run_;
    // The companions of the run being confirmed or made, and the first of
    // them not yet renamed.
    std::vector<CompanionRename> companions_;
    std::size_t next_companion_ = 0;
    FolderRenamer* renaming_ = nullptr;  // the run's renamer while it runs
    std::optional<RunRecord> last_run_;
    Platform p_;
    ModelObserver* observer_ = nullptr;
    // Counts List1's listings and runs, so that the dates of a listing
    // that another or a run has replaced order nothing.
    unsigned listing_ = 0;
    bool running_ = false;
    bool close_held_ = false;
    bool closing_ = false;
};

}  // namespace kronabel
