#pragma once

#include <QListWidget>
#include <vector>

#include "core/drives.h"
#include "core/file_system.h"
#include "whole_frame.h"

namespace kronabel {

// A folder list: the drive's root as the top line, the folders
// down to the current one, then the current folder's subfolders. A double
// click or Enter opens a folder.
class FolderList final : public WholeFrame<QListWidget> {
    Q_OBJECT
  public:
    explicit FolderList(FileSystem& file_system, QWidget* parent = nullptr);
    // Shows `folder` of `drive`; subfolders that are other drives' roots
    // are reached through the drive list instead.
    void show_folder(const NativePath& folder, const Drive& drive,
                     const std::vector<Drive>& all_drives);

  signals:
    void folder_opened(const NativePath& folder);

  private:
    FileSystem& file_system_;
};

}  // namespace kronabel
