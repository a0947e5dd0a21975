#pragma once

#include "core/file_system.h"
#include "file_pattern.h"
#include "folders.h"

namespace kronabel {

// Folder listing and the rename on Windows: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING never replaces a file. Hidden and system files
// are left out of the listing.
class Win32FileSystem final : public FileSystem {
  public:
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
};

class Win32FolderRenamer final : public FolderRenamer {
  public:
    explicit Win32FolderRenamer(NativePath folder_path) : folder_(std::move(folder_path)) {}
    int rename(const NativePath& from, const NativePath& to) override;

  private:
    NativePath folder_;
};

}  // namespace kronabel
