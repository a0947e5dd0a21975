#pragma once

#include <functional>

#include "core/file_system.h"
#include "file_pattern.h"
#include "folders.h"
#include "win32_case_journal.h"

namespace kronabel {

// Folder listing and the rename on Windows: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING never replaces a file. Hidden and system files
// are left out of the listing.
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
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override;
    // Windows keeps no identity of a folder here: the path alone.
    std::unique_ptr<FolderRenamer> reopen_for_renaming(const NativePath& folder_path,
                                                       const std::string&) override {
        return open_for_renaming(folder_path);
    }

  private:
    NativePath case_journal_folder_;
};

// A change of case only is recorded in the journal folder before the file
// leaves its name. `between_moves` runs while the file is under its
// temporary name (a test kills the program there).
class Win32FolderRenamer final : public FolderRenamer {
  public:
    Win32FolderRenamer(NativePath folder_path, NativePath case_journal_folder,
                       std::function<void()> between_moves = {})
        : folder_(std::move(folder_path)),
          journal_(std::move(case_journal_folder)),
          between_moves_(std::move(between_moves)) {}
    int rename(const NativePath& from, const NativePath& to) override;
    NativePath set_aside() const override { return set_aside_; }

  private:
    int change_case(const NativePath& from, const NativePath& to);

    NativePath folder_;
    Win32CaseJournal journal_;
    std::function<void()> between_moves_;
    NativePath set_aside_;
};

}  // namespace kronabel
