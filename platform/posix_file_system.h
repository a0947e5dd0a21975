#pragma once

#include "core/file_system.h"

namespace kronabel {

// Folder listing and the no-overwrite rename on POSIX.
class PosixFileSystem final : public FileSystem {
  public:
    std::vector<NativePath> list_files(const NativePath& folder,
                                       const std::string& pattern) override;
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override;
};

// Whether `name` ends with the extension of the "*.EXT" pattern, ignoring
// case. The whole extension must match: "*.HTM" does not match "a.html".
bool matches_pattern(std::string_view name, std::string_view pattern);

// The folder's visible subfolders in natural order.
std::vector<NativePath> list_subfolders(const NativePath& folder);

}  // namespace kronabel
