#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/file_system.h"
#include "file_pattern.h"
#include "folders.h"
#include "listed_files.h"
#include "posix_folder_renamer.h"

namespace kronabel {

// Folder listing and the no-overwrite rename on POSIX.
// A run renames in the folder that was listed last, and each name only
// while its file is the one listed: a folder that took the path since
// (another folder, a link to one, another card in the reader) renames
// nothing. An undo renames back only the files as the run left them.
class PosixFileSystem final : public FileSystem {
  public:
    // `journal_folder`: where the fallback renames write down their steps
    // (none: no journal; empty: one is needed and there is none).
    explicit PosixFileSystem(std::optional<std::string> journal_folder = std::nullopt)
        : journal_folder_(std::move(journal_folder)) {}
    std::vector<NativePath> list_files(const NativePath& folder,
                                       const std::string& pattern) override;
    std::vector<NativePath> list_subfolders(const NativePath& folder) override {
        return kronabel::list_subfolders(folder);
    }
    FolderFacts folder_facts(const NativePath& folder) override;
    bool refuses_name(const NativePath& folder, const NativePath& name) override;
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override;
    std::unique_ptr<FolderRenamer> reopen_for_renaming(const NativePath& folder_path,
                                                       const std::string& identity) override;

  private:
    std::optional<std::string> journal_folder_;
    // What the last folder asked about allows in a name.
    NativePath rules_folder_;
    bool fat_rules_ = false;
    long name_max_ = 255;
    NativePath listed_;
    std::optional<FolderIdentity> listed_identity_;
    std::shared_ptr<const ListedFiles> listed_files_;
    ListingRelease release_;
    // The files of the last run under their new names, by its folder.
    std::string run_folder_;
    std::shared_ptr<RenamedFiles> run_files_;
};

}  // namespace kronabel
