#pragma once

#include <optional>
#include <string>

#include "core/file_system.h"
#include "file_pattern.h"
#include "folders.h"
#include "posix_folder_renamer.h"

namespace kronabel {

// Folder listing and the no-overwrite rename on POSIX.
// A run renames in the folder that was listed last: a folder that took
// its path since (another folder, a link to one) renames nothing.
class PosixFileSystem final : public FileSystem {
  public:
    // `journal`: where the fallback renames write down their steps (none
    // when empty).
    explicit PosixFileSystem(std::string journal = {}) : journal_(std::move(journal)) {}
    std::vector<NativePath> list_files(const NativePath& folder,
                                       const std::string& pattern) override;
    std::vector<NativePath> list_subfolders(const NativePath& folder) override {
        return kronabel::list_subfolders(folder);
    }
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override;
    std::unique_ptr<FolderRenamer> reopen_for_renaming(const NativePath& folder_path,
                                                       const std::string& identity) override;

  private:
    std::string journal_;
    NativePath listed_;
    std::optional<FolderIdentity> listed_identity_;
};

}  // namespace kronabel
