#pragma once

// File systems a benchmark mounts for itself (as root): tmpfs, and an
// image on a loop device made for the run. Where it cannot mount, the
// benchmark says so and leaves the figure out.

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_util.h"

namespace kronabel::bench {

// A fresh file system mounted on a folder for the benchmark's life, with
// room for `files` files: "tmpfs", or "ext4" or "exfat" (through
// exfat-fuse, as a card is) in a sparse image on a loop device. What is in
// it goes with it.
class Volume {
  public:
    Volume(const std::string& type, long files) {
        if (geteuid() != 0) return;
        if (type == "tmpfs") {
            const std::string options = "size=2g,nr_inodes=" + std::to_string(files + 1000);
            mounted_ = mount("tmpfs", point_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
            return;
        }
        const std::string image = images_.path() + "/fs.img";
        const bool exfat = type == "exfat";
        const std::string make =
            "truncate -s 2G " + image + " && " +
            (exfat ? "mkfs.exfat "
                   : "mkfs." + type + " -q -F -N " + std::to_string(files + 1000) + " ") +
            image + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        FILE* p = popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        char line[256] = "";
        if (p && fgets(line, sizeof line, p)) device_ = std::string(line, strcspn(line, "\n"));
        if (p) pclose(p);
        if (device_.empty()) return;
        const std::string mount_command =
            exfat ? "mount.exfat-fuse " + device_ + " " + point_.path()
                  : "mount -t " + type + " " + device_ + " " + point_.path();
        mounted_ = std::system((mount_command + " >/dev/null 2>&1").c_str()) == 0;
    }
    ~Volume() {
        if (mounted_) umount2(point_.path().c_str(), MNT_DETACH);
        if (!device_.empty()) std::system(("losetup -d " + device_ + " 2>/dev/null").c_str());
    }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;
    bool ok() const { return mounted_; }
    const std::string& path() const { return point_.path(); }

  private:
    Folder images_;
    Folder point_;
    std::string device_;
    bool mounted_ = false;
};

}  // namespace kronabel::bench
