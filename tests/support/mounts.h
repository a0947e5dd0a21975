#pragma once

// Real file systems mounted for a test: tmpfs (root only) and a FAT image
// through fusefat (root, /dev/fuse and the fusefat program). A test skips
// with the reason when the machine cannot give it one.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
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

// Why a FUSE file system of `program` cannot be mounted here, or empty.
inline std::string fuse_unavailable(std::initializer_list<const char*> programs) {
    if (geteuid() != 0) return "needs root to mount";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const auto* p : programs)
        if (!have_program(p)) return std::string("no ") + p;
    if (!have_program("fusermount")) return "no fusermount";
    return "";
}

inline std::string fat_unavailable() {
    return fuse_unavailable({"fusefat", "mkfs.vfat"});
}

inline std::string bindfs_unavailable() {
    return fuse_unavailable({"bindfs"});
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

// A FUSE file system mounted on a fresh folder for the test's life. The
// command gets the backing folder (an image's or a source folder) and the
// mount point.
class FuseMount {
  public:
    const TempFolder& folder() const { return dir_; }
    bool ok() const { return ok_; }
    ~FuseMount() {
        if (ok_) std::system(("fusermount -u " + dir_.path() + " 2>/dev/null").c_str());
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

  protected:
    FuseMount(const std::string& base,
              const std::function<std::string(const std::string&, const std::string&)>& command)
        : dir_(base) {
        ok_ =
            std::system((command(backing_.path(), dir_.path()) + " >/dev/null 2>&1").c_str()) == 0;
    }
    const TempFolder& backing() const { return backing_; }

  private:
    TempFolder backing_;
    TempFolder dir_;
    bool ok_ = false;
};

// A FAT image through fusefat. `mkfs`: more options of mkfs.vfat (for
// example "-r 16": a root folder of 16 entries).
class FatMount final : public FuseMount {
  public:
    explicit FatMount(const std::string& base = {}, const std::string& mkfs = {})
        : FuseMount(base, [&](const std::string& images, const std::string& dir) {
              const std::string image = images + "/fat.img";
              return "truncate -s 4M " + image + " && mkfs.vfat " + mkfs + " " + image +
                     " >/dev/null 2>&1 && fusefat -o rw+ " + image + " " + dir;
          }) {}
};

// A FUSE file system that refuses RENAME_NOREPLACE but makes hard links:
// a folder mounted again through bindfs, open to every user.
class BindfsMount final : public FuseMount {
  public:
    BindfsMount()
        : FuseMount({}, [](const std::string& source, const std::string& dir) {
              return "chmod 755 " + source + " " + dir + " && bindfs -o allow_other " + source +
                     " " + dir;
          }) {}
};

}  // namespace kronabel::testing
