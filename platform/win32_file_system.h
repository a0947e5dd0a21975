#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/file_system.h"
#include "file_pattern.h"
#include "folders.h"
#include "win32_case_journal.h"
#include "win32_file_identity.h"
#include "win32_volume.h"

namespace kronabel {

// Folder listing and the rename on Windows: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING never replaces a file. Hidden and system files
// are left out of the listing. A run renames in the folder that was listed
// last, and each name only while its file is the one listed: another card
// in the reader renames nothing. An undo renames back only the files as
// the run left them.
class Win32FileSystem final : public FileSystem {
  public:
    // Case changes are recorded in `case_journal_folder`.
    explicit Win32FileSystem(NativePath case_journal_folder = default_case_journal_folder())
        : case_journal_folder_(std::move(case_journal_folder)) {}
    std::vector<NativePath> list_files(const NativePath& folder,
                                       const std::string& pattern) override;
    std::vector<NativePath> list_subfolders(const NativePath& folder) override {
        return kronabel::list_subfolders(folder);
    }
    // Windows compares names in any case, on every file system.
    FolderFacts folder_facts(const NativePath& folder) override;
    // Windows refuses the same names on every file system.
    bool refuses_name(const NativePath&, const NativePath& name) override;
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override;
    std::unique_ptr<FolderRenamer> reopen_for_renaming(const NativePath& folder_path,
                                                       const std::string& identity) override;

  private:
    NativePath case_journal_folder_;
    NativePath listed_;
    std::string listed_identity_;
    std::shared_ptr<const Win32ListedFiles> listed_files_;
    // The files of the last run under their new names, and its folder.
    std::string run_folder_;
    std::shared_ptr<Win32ListedFiles> run_files_;
};

struct Win32RenameOptions {
    // The folder that was listed: where another folder has its path
    // now, every rename fails (path not found). Empty: any.
    std::string listed = {};
    // The files that may be renamed, as they were listed (none: any).
    std::shared_ptr<const Win32ListedFiles> expected = {};
    // Where each renamed file is written down under its new name.
    std::shared_ptr<Win32ListedFiles> renamed = {};
    std::function<void()> between_moves = {};
    // Runs after the run's record is written and before each step that
    // changes the disk after it (each move, the volume's flush, the end of
    // the record): a test ends the program at one of them.
    std::function<void()> at_step = {};
};

// A change of case only takes two moves, and a shot of several files one
// move each; the run's changes of case and the files of its shots are
// recorded in the journal folder, in one record flushed once, before the
// first file leaves its name (a change the plan did not name gets a
// record of its own). `between_moves` runs while the file is under its
// temporary name (a test kills the program there).
class Win32FolderRenamer final : public FolderRenamer {
  public:
    Win32FolderRenamer(NativePath folder_path, NativePath case_journal_folder,
                       Win32RenameOptions options = {});
    int prepare(const std::vector<std::pair<NativePath, NativePath>>& plan) override;
    // Each planned file that was not listed (a photo's companion) is
    // renamed only while it is the file found here.
    int prepare(const std::vector<std::pair<NativePath, NativePath>>& plan,
                const std::vector<std::size_t>& shots) override;
    int rename(const NativePath& from, const NativePath& to) override;
    // Every file of the shot checked and every new name found free before
    // the first moves; a failure part way moves the files moved back.
    int rename_shot(const std::vector<std::pair<NativePath, NativePath>>& shot) override;
    // Flushes the folder's volume, then drops the run's record.
    void make_durable() override;
    NativePath set_aside() const override { return set_aside_; }
    std::string identity() const override { return identity_; }

  private:
    int change_case(const NativePath& from, const NativePath& to);
    void step() const {
        if (options_.at_step) options_.at_step();
    }
    // The recorded change of `from` to `to` under the run's next
    // temporary name; none where the file cannot be read.
    std::optional<CaseEntry> entry_for(const NativePath& from, const NativePath& to);
    // Writes the run's record: its changes of case, and the files of its
    // shots of more than one file (`shots` gives each shot's size).
    int write_record(const std::vector<std::pair<NativePath, NativePath>>& plan,
                     const std::vector<std::size_t>& shots);

    NativePath folder_;
    Win32CaseJournal journal_;
    Win32RenameOptions options_;
    std::string identity_;
    std::optional<Win32FolderFacts> facts_;
    bool other_folder_ = false;
    NativePath set_aside_;
    std::wstring token_;
    unsigned temps_ = 0;
    // The run's record and the temporary name of each change it holds.
    NativePath record_;
    std::map<std::wstring, CaseEntry> planned_;
    // A file the record names is left under its temporary name.
    bool record_needed_ = false;
    std::vector<NativePath> renamed_;
    // The planned files that were not listed, as found when planned.
    Win32ListedFiles found_;
    // Whether `from` may be renamed: 0, or the run-time error number.
    int check_file(const NativePath& from, std::optional<Win32ListedFile>& file) const;
};

}  // namespace kronabel
