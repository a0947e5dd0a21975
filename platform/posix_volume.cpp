/*
 * Tells which volume an open folder is on and what its file system promises, and opens folders by
 * absolute path without following symbolic links. volume_of tries a boot sector serial, then the
 * file system's id, then a FUSE source, and returns an empty string when none is found. The
 * yes-or-no questions about inode numbers, one-step renames and reboots compare the file system's
 * type, and a failed query answers no. The openers return a descriptor the caller must close, or
 * -1 with errno set; both walk the path the same way once openat2 is unavailable or switched off.
 */
#include "posix_volume.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kronabel {

namespace {

constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994,
               kRamfs = 0x858458f6, kF2fs = 0xF2F52010;

// A failed query gives 0, which equals none of the types above, so the callers fall to their
// cautious answer.
long type_of(int fd) {
    struct statfs fs {};
    return fstatfs(fd, &fs) == 0 ? static_cast<long>(fs.f_type) : 0;
}

// The mount table's line of the mount the descriptor is on: its type and
// its source.
struct MountLine {
    std::string type, source;
};

MountLine mount_of(int fd) {
    MountLine out;
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string key, id;
    while (info >> key) {
        if (key == "mnt_id:") {
            info >> id;
            break;
        }
    }
    if (id.empty()) return out;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string mount_id;
        fields >> mount_id;
        if (mount_id != id) continue;
        // The number of optional fields before the separator varies, so the type is found by the
        // separator and not by counting. For "36 35 8:1 / /mnt rw shared:1 - ext4 /dev/sda1 rw"
        // the rest starts at "ext4", giving type "ext4" and source "/dev/sda1".
        const auto dash = line.find(" - ");
        if (dash == std::string::npos) return out;
        std::istringstream rest(line.substr(dash + 3));
        rest >> out.type >> out.source;
        return out;
    }
    return out;
}

// The bytes 78 56 34 12 become "12345678"; the result has two digits for each byte.
std::string hex(const unsigned char* bytes, std::size_t n) {
    std::string out;
    char two[3];
    // Little-endian on disk: the most significant byte first here.
    for (std::size_t i = n; i-- > 0;) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

// The serial number in a FAT, exFAT or NTFS boot sector, with the kind.
std::string boot_sector_serial(const std::string& device) {
    // Opening a raw device usually needs privileges, and a source that is itself a link is
    // refused; either way the result is empty and volume_of goes on to the file system's id.
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    unsigned char s[512] = {};
    const ssize_t n = pread(fd, s, sizeof s, 0);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof s)) return {};
    const auto says = [&](std::size_t at, std::string_view what) {
        return std::memcmp(s + at, what.data(), what.size()) == 0;
    };
    if (says(3, "EXFAT   ")) return "exfat:" + hex(s + 100, 4);
    if (says(3, "NTFS    ")) return "ntfs:" + hex(s + 72, 8);
    if (says(82, "FAT32")) return "fat:" + hex(s + 67, 4);
    // Matches both "FAT12" and "FAT16", whose serial is at 39; FAT32 keeps its own at 67 and is
    // tested first.
    if (says(54, "FAT")) return "fat:" + hex(s + 39, 4);
    return {};
}

}  // namespace

std::string volume_of(int dir_fd) {
    const MountLine m = mount_of(dir_fd);
    if (!m.source.empty() && m.source.front() == '/') {
        struct stat st {};
        if (stat(m.source.c_str(), &st) == 0 && S_ISBLK(st.st_mode)) {
            if (auto serial = boot_sector_serial(m.source); !serial.empty()) return serial;
        }
    }
    struct statfs fs {};
    // An id of all zeros means the file system supplies none, and would make unrelated volumes
    // look alike.
    if (fstatfs(dir_fd, &fs) == 0 && (fs.f_fsid.__val[0] != 0 || fs.f_fsid.__val[1] != 0)) {
        char id[40];
        std::snprintf(id, sizeof id, "fsid:%08x%08x", static_cast<unsigned>(fs.f_fsid.__val[0]),
                      static_cast<unsigned>(fs.f_fsid.__val[1]));
        return id;
    }
    // A FUSE mount of a folder (bindfs) names that folder.
    if (m.type.rfind("fuse", 0) == 0 && !m.source.empty() && m.source.front() == '/')
        return m.type + ":" + m.source;
    return {};
}

bool keeps_inode_numbers(int dir_fd) {
    const long type = type_of(dir_fd);
    if (type == kExt4 || type == kXfs || type == kBtrfs) return true;
    // NTFS is recognised by its boot sector, so the answer is also false where the device cannot
    // be read.
    return volume_of(dir_fd).rfind("ntfs:", 0) == 0;
}

bool renames_in_one_step(int dir_fd) {
    const long type = type_of(dir_fd);
    return type == kExt4 || type == kXfs || type == kBtrfs || type == kTmpfs || type == kF2fs;
}

bool forgets_at_reboot(const std::string& path) {
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0) return false;
    return fs.f_type == kTmpfs || static_cast<long>(fs.f_type) == kRamfs;
}

std::string real_path_of(int dir_fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(dir_fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0 || target[0] != '/') return {};
    std::string path(target, static_cast<std::size_t>(n));
    // The result ends in a slash even for the root: "/mnt/card" becomes "/mnt/card/", while "/"
    // stays as it is.
    if (path.back() != '/') path += '/';
    return path;
}

namespace {
bool by_components = false;
}  // namespace

void open_folders_by_components(bool always) {
    by_components = always;
}

int open_folder_by_components(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        errno = EINVAL;
        return -1;
    }
    int at = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // O_NOFOLLOW guards only the last component of a path, so each part gets its own openat
    // relative to the folder before it. "/mnt//card/" opens "mnt", skips the empty part, then
    // opens "card".
    for (std::size_t start = 1; at >= 0 && start < path.size();) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        const int next = openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        // Saved at once, because fstatat and close below may overwrite errno; it is put back after
        // them so that a failure that ends the loop still tells its cause.
        int err = errno;
        // A link there is refused as not a folder; told as a link, as
        // openat2 tells it.
        struct stat st {};
        if (next < 0 && err == ENOTDIR &&
            fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            err = ELOOP;
        ::close(at);
        at = next;
        errno = err;
    }
    return at;
}

int open_folder_without_links(const std::string& path) {
    if (by_components) return open_folder_by_components(path);
    if (path.empty() || path.front() != '/') {
        errno = EINVAL;
        return -1;
    }
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    // An older kernel has no openat2; a sandbox that does not know the
    // call refuses it with EPERM.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
    return open_folder_by_components(path);
}

}  // namespace kronabel
