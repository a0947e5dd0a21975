#pragma once

#include <map>
#include <vector>

#include "core/drives.h"

namespace kronabel {

// The drive letters, each with a current folder of its own.
class Win32Drives final : public Drives {
  public:
    // The drives of the system; the process's current folder is the
    // current folder of its drive. Their volume names come later, with
    // read_volume_names: asking a drive can take a while.
    Win32Drives();
    Win32Drives(std::vector<Drive> drives, const NativePath& start_folder);

    std::vector<Drive> list() override { return drives_; }
    Drive drive_of(const NativePath& path) override;
    int change_current_drive(const Drive& drive) override;
    Drive current_drive() override { return current_; }
    NativePath current_folder(const Drive& drive) override;
    void set_current_folder(const NativePath& folder) override;

    // Gives every drive with a medium in it its volume name.
    void read_volume_names();

  private:
    static wchar_t letter_of(const NativePath& path);

    std::vector<Drive> drives_;
    std::map<wchar_t, NativePath> current_folders_;
    Drive current_;
};

}  // namespace kronabel
