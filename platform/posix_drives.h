#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/drives.h"

namespace kronabel {

struct Mount {
    std::string point;
    std::string type;
    std::string source;
};

// The mounts listed in a /proc/self/mountinfo text.
std::vector<Mount> parse_mountinfo(const std::string& text);

// The volume label of the file system on `device` (a path under /dev, or
// an image file): udev's name for it in `by_label` where one points at the
// device, else what the device's superblock says; empty when it has none
// or cannot be read.
std::string volume_label(const std::string& device,
                         const std::string& by_label = "/dev/disk/by-label");

// The drives a user would pick among `mounts`: the root first, then real
// file systems under /home, /media, /run/media and /mnt, and the mount that
// holds `start_folder`.
std::vector<Drive> offered_drives(const std::vector<Mount>& mounts, const NativePath& start_folder);

// Drives as mounted volumes, each with a current folder of its own.
class PosixDrives final : public Drives {
  public:
    // Reads the mounts of this process and takes the process's current
    // folder (or `start_folder`) as the current folder of its drive. The
    // current drive and folders are this object's own: the process's
    // working folder is never moved, so that nothing holds a card.
    PosixDrives();
    explicit PosixDrives(const NativePath& start_folder);
    // For tests: fixed drives and a start folder.
    PosixDrives(std::vector<Drive> drives, const NativePath& start_folder);

    // Reads the mounts again, so that a card put in after the start is
    // offered too.
    std::vector<Drive> list() override;
    Drive drive_of(const NativePath& path) override;
    int change_current_drive(const Drive& drive) override;
    Drive current_drive() override { return current_; }
    NativePath current_folder(const Drive& drive) override;
    void set_current_folder(const NativePath& folder) override;

  private:
    std::vector<Drive> drives_;
    bool mounted_ = false;  // the drives are the system's mounts
    NativePath start_folder_;
    std::map<std::string, NativePath> current_folders_;
    Drive current_;
};

}  // namespace kronabel
