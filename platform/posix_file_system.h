#pragma once

#include "core/file_system.h"
#include "file_pattern.h"
#include "folders.h"

namespace kronabel {

// Folder listing and the no-overwrite rename on POSIX.
class PosixFileSystem final : public FileSystem {
  public:
    std::vector<NativePath> list_files(const NativePath& folder,
                                       const std::string& pattern) override;
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override;
};

}  // namespace kronabel
