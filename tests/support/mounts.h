#pragma once

// Real file systems mounted for a test: tmpfs (root only) and a FAT image
// through fusefat (root, /dev/fuse and the fusefat program). A test skips
// with the reason when the machine cannot give it one.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace kronabel::testing {

inline bool have_program(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Why a mount cannot be made here, or empty when it can.
inline std::string tmpfs_unavailable() {
    return geteuid() == 0 ? "" : "needs root to mount";
}

inline std::string fat_unavailable() {
    if (geteuid() != 0) return "needs root to mount";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const auto* p : {"fusefat", "mkfs.vfat", "fusermount"})
        if (!have_program(p)) return std::string("no ") + p;
    return "";
}

class TmpfsMount {
  public:
    explicit TmpfsMount(const std::string& options = "size=1m") {
        ok_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TmpfsMount() {
        if (ok_) umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool ok() const { return ok_; }
    bool remount_read_only() {
        return mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    const TempFolder& folder() const { return dir_; }

  private:
    TempFolder dir_;
    bool ok_ = false;
};

class FatMount {
  public:
    // `mkfs`: more options of mkfs.vfat (for example "-r 16": a root
    // folder of 16 entries).
    explicit FatMount(const std::string& base = {}, const std::string& mkfs = {}) : dir_(base) {
        const std::string image = images_.path() + "/fat.img";
        ok_ = std::system(("truncate -s 4M " + image + " && mkfs.vfat " + mkfs + " " + image +
                           " >/dev/null 2>&1 && fusefat -o rw+ " + image + " " + dir_.path() +
                           " >/dev/null 2>&1")
                              .c_str()) == 0;
    }
    ~FatMount() {
        if (ok_) std::system(("fusermount -u " + dir_.path() + " 2>/dev/null").c_str());
    }
    bool ok() const { return ok_; }
    const TempFolder& folder() const { return dir_; }

  private:
    TempFolder images_;
    TempFolder dir_;
    bool ok_ = false;
};

inline std::string bindfs_unavailable() {
    if (geteuid() != 0) return "needs root to mount";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const auto* p : {"bindfs", "fusermount"})
        if (!have_program(p)) return std::string("no ") + p;
    return "";
}

// A FUSE file system that refuses RENAME_NOREPLACE but makes hard links:
// a folder mounted again through bindfs, open to every user.
class BindfsMount {
  public:
    BindfsMount() {
        chmod(source_.path().c_str(), 0755);
        chmod(dir_.path().c_str(), 0755);
        ok_ = std::system(("bindfs -o allow_other " + source_.path() + " " + dir_.path() +
                           " >/dev/null 2>&1")
                              .c_str()) == 0;
    }
    ~BindfsMount() {
        if (ok_) std::system(("fusermount -u " + dir_.path() + " 2>/dev/null").c_str());
    }
    bool ok() const { return ok_; }
    const TempFolder& folder() const { return dir_; }

  private:
    TempFolder source_;
    TempFolder dir_;
    bool ok_ = false;
};

}  // namespace kronabel::testing
