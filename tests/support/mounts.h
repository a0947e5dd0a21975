#pragma once

// Real file systems mounted for a test: tmpfs (root only) and a FAT image
// through fusefat (root, /dev/fuse and the fusefat program). A test skips
// with the reason when the machine cannot give it one.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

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

// Whether a process other than this one still holds a file under `folder`
// open: a FUSE program that goes on writing its image for a moment after
// its unmount.
inline bool held_open(const std::string& folder) {
    std::error_code ec;
    const std::string self = std::to_string(getpid());
    for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        std::error_code each;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", each)) {
            std::error_code link;
            const std::string target = std::filesystem::read_symlink(fd.path(), link).string();
            if (!link && target.rfind(folder + "/", 0) == 0) return true;
        }
    }
    return false;
}

// A FUSE file system mounted on a fresh folder for the test's life. The
// commands get the backing folder (an image's or a source folder) and the
// mount point: one makes what is mounted, once; the other mounts it.
class FuseMount {
  public:
    const TempFolder& folder() const { return dir_; }
    bool ok() const { return ok_; }
    ~FuseMount() {
        if (ok_) std::system(("fusermount -u " + dir_.path() + " 2>/dev/null").c_str());
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;
    // Taken out and put back: unmounted and mounted again from the same
    // backing, as a card is between two starts. The FUSE program of the
    // last mount writes what it holds back on its way out, after the
    // unmount has returned: the next mount waits for it to be gone.
    bool remount() {
        if (ok_) std::system(("fusermount -u " + dir_.path() + " 2>/dev/null").c_str());
        for (int tries = 0; tries < 600 && held_open(backing_.path()); ++tries) usleep(50000);
        ok_ = std::system((mount_ + " >/dev/null 2>&1").c_str()) == 0;
        return ok_;
    }

  protected:
    using Command = std::function<std::string(const std::string&, const std::string&)>;
    FuseMount(const std::string& base, const Command& make, const Command& mount)
        : dir_(base), mount_(mount(backing_.path(), dir_.path())) {
        ok_ = std::system(("{ " + make(backing_.path(), dir_.path()) + "; } >/dev/null 2>&1 && " +
                           mount_ + " >/dev/null 2>&1")
                              .c_str()) == 0;
    }
    const TempFolder& backing() const { return backing_; }

  private:
    TempFolder backing_;
    TempFolder dir_;
    std::string mount_;
    bool ok_ = false;
};

// A FAT image through fusefat. `mkfs`: more options of mkfs.vfat (for
// example "-r 16": a root folder of 16 entries).
class FatMount final : public FuseMount {
  public:
    explicit FatMount(const std::string& base = {}, const std::string& mkfs = {})
        : FuseMount(
              base,
              [&](const std::string& images, const std::string&) {
                  const std::string image = images + "/fat.img";
                  return "truncate -s 4M " + image + " && mkfs.vfat " + mkfs + " " + image;
              },
              [](const std::string& images, const std::string& dir) {
                  return "fusefat -o rw+ " + images + "/fat.img " + dir;
              }) {}
};

// A FUSE file system that refuses RENAME_NOREPLACE but makes hard links:
// a folder mounted again through bindfs, open to every user.
class BindfsMount final : public FuseMount {
  public:
    BindfsMount()
        : FuseMount(
              {},
              [](const std::string& source, const std::string& dir) {
                  return "chmod 755 " + source + " " + dir;
              },
              [](const std::string& source, const std::string& dir) {
                  return "bindfs -o allow_other " + source + " " + dir;
              }) {}
};

// The file systems people's cards and drives carry, each made in an image
// on a loop device: exFAT (exfat-fuse) and NTFS (ntfs-3g), which take the
// no-replace fallbacks, ext4, xfs and btrfs, the kernel's own paths, and
// FAT and exFAT through the kernel's own drivers (vfat, exfat).
enum class LoopKind { Exfat, Ntfs, Ext4, Xfs, Btrfs, Vfat, KernelExfat };

inline const char* loop_kind_name(LoopKind k) {
    switch (k) {
        case LoopKind::Exfat:
            return "Exfat";
        case LoopKind::Ntfs:
            return "Ntfs";
        case LoopKind::Ext4:
            return "Ext4";
        case LoopKind::Xfs:
            return "Xfs";
        case LoopKind::Btrfs:
            return "Btrfs";
        case LoopKind::Vfat:
            return "Vfat";
        case LoopKind::KernelExfat:
            return "KernelExfat";
    }
    return "";
}

struct LoopRecipe {
    const char* mkfs;   // made on IMAGE
    const char* mount;  // mounts DEVICE on DIR
    const char* size;
    const char* fuse_helper;       // the FUSE program it needs, if any
    const char* driver = nullptr;  // the kernel's file system it needs, if any
};

inline LoopRecipe loop_recipe(LoopKind k) {
    switch (k) {
        case LoopKind::Exfat:
            return {"mkfs.exfat IMAGE", "mount.exfat-fuse DEVICE DIR", "64M", "mount.exfat-fuse"};
        case LoopKind::Ntfs:
            return {"mkfs.ntfs -Q -F IMAGE", "ntfs-3g DEVICE DIR", "64M", "ntfs-3g"};
        case LoopKind::Ext4:
            return {"mkfs.ext4 -q -F IMAGE", "mount -t ext4 DEVICE DIR", "64M", nullptr};
        case LoopKind::Xfs:
            return {"mkfs.xfs -q -f IMAGE", "mount -t xfs DEVICE DIR", "320M", nullptr};
        case LoopKind::Btrfs:
            return {"mkfs.btrfs -q -f IMAGE", "mount -t btrfs DEVICE DIR", "160M", nullptr};
        case LoopKind::Vfat:
            return {"mkfs.vfat IMAGE", "mount -t vfat DEVICE DIR", "64M", nullptr, "vfat"};
        case LoopKind::KernelExfat:
            return {"mkfs.exfat IMAGE", "mount -t exfat DEVICE DIR", "64M", nullptr, "exfat"};
    }
    return {};
}

// Whether the kernel has the file system `type`, loading its module if
// it is one.
inline bool kernel_has(const std::string& type) {
    const auto listed = [&] {
        std::ifstream table("/proc/filesystems");
        for (std::string line; std::getline(table, line);)
            if (line.size() > type.size() &&
                line.compare(line.size() - type.size(), type.size(), type) == 0 &&
                (line[line.size() - type.size() - 1] == '\t' ||
                 line[line.size() - type.size() - 1] == ' '))
                return true;
        return false;
    };
    if (listed()) return true;
    if (have_program("modprobe")) std::system(("modprobe " + type + " >/dev/null 2>&1").c_str());
    return listed();
}

// Why a file system of `kind` cannot be mounted from a loop device here,
// or empty when it can.
inline std::string loop_unavailable(LoopKind kind) {
    if (geteuid() != 0) return "needs root to mount";
    if (!have_program("losetup")) return "no losetup";
    const LoopRecipe r = loop_recipe(kind);
    const std::string mkfs(r.mkfs);
    if (!have_program(mkfs.substr(0, mkfs.find(' '))))
        return "no " + mkfs.substr(0, mkfs.find(' '));
    if (r.fuse_helper && access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    if (r.fuse_helper && !have_program(r.fuse_helper)) return std::string("no ") + r.fuse_helper;
    // The kernel's own FAT and exFAT drivers only when asked for: a
    // machine without them cannot tell whether their tables hold.
    if (r.driver && !std::getenv("KRONABEL_KERNEL_FAT"))
        return std::string("the kernel's ") + r.driver +
               " driver is tried only with KRONABEL_KERNEL_FAT=1 set";
    if (r.driver && !kernel_has(r.driver))
        return std::string("the kernel has no ") + r.driver +
               " driver (not in /proc/filesystems, " + "and modprobe " + r.driver +
               " did not load one)";
    return "";
}

// A fresh file system of one kind in an image on a loop device, mounted on
// a folder for the test's life.
class LoopMount {
  public:
    explicit LoopMount(LoopKind kind) {
        const LoopRecipe r = loop_recipe(kind);
        const std::string image = images_ / "fs.img";
        const auto fill = [&](std::string text) {
            for (const auto& [key, value] : {std::pair<std::string, std::string>{"IMAGE", image},
                                             {"DEVICE", device_},
                                             {"DIR", dir_.path()}})
                // On after the value put in: a folder's random name may
                // hold a key itself.
                for (auto at = text.find(key); at != std::string::npos;
                     at = text.find(key, at + value.size()))
                    text.replace(at, key.size(), value);
            return text;
        };
        if (std::system(("truncate -s " + std::string(r.size) + " " + image + " && " +
                         fill(r.mkfs) + " >/dev/null 2>&1")
                            .c_str()) != 0)
            return;
        // Where no device manager makes the nodes (a container's /dev), a
        // loop device the kernel adds has no node until one is made; tests
        // running side by side can use up the nodes that exist.
        for (int tries = 0; tries < 50 && device_.empty(); ++tries) {
            device_ = first_line("losetup -f --show " + image + " 2>/dev/null");
            if (!device_.empty()) break;
            const std::string next = first_line("losetup -f 2>/dev/null");
            unsigned number = 0;
            if (std::sscanf(next.c_str(), "/dev/loop%u", &number) == 1)
                mknod(next.c_str(), S_IFBLK | 0660, makedev(7, number));
            usleep(20000);
        }
        if (device_.empty()) return;
        mount_ = fill(r.mount);
        ok_ = std::system((mount_ + " >/dev/null 2>&1").c_str()) == 0;
        if (ok_) where_ = dir_.path();
    }
    ~LoopMount() {
        unmount();
        if (!device_.empty()) std::system(("losetup -d " + device_ + " 2>/dev/null").c_str());
    }
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;
    bool ok() const { return ok_; }
    const TempFolder& folder() const { return dir_; }
    // The loop device the image is on.
    const std::string& device() const { return device_; }
    // Taken out of the reader: unmounted (its cache written and dropped).
    void unmount() {
        if (!where_.empty()) std::system(("umount " + where_ + " 2>/dev/null").c_str());
        where_.clear();
    }
    // Put back, at its own folder or at `dir` (another card at the same
    // mount point).
    bool mount(const std::string& dir = {}) {
        unmount();
        std::string command = mount_;
        if (!dir.empty()) command.replace(command.rfind(dir_.path()), dir_.path().size(), dir);
        // The FUSE program of the last mount may still hold the device for
        // a moment after its unmount: on a loaded machine, many seconds.
        for (int tries = 0; tries < 600; ++tries) {
            if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) {
                where_ = dir.empty() ? dir_.path() : dir;
                return true;
            }
            usleep(100000);
        }
        return false;
    }

  private:
    static std::string first_line(const std::string& command) {
        FILE* p = popen(command.c_str(), "r");
        char line[256] = "";
        std::string read;
        if (p && fgets(line, sizeof line, p)) read.assign(line, strcspn(line, "\n"));
        if (p) pclose(p);
        return read;
    }

    TempFolder images_;
    TempFolder dir_;
    std::string device_;
    std::string mount_;  // the command that mounts it at its folder
    std::string where_;  // where it is mounted now
    bool ok_ = false;
};

}  // namespace kronabel::testing
