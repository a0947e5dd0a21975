#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace kronabel {

// What tells one file from another on a file system: its device and inode
// number, its size and its modification time. A FUSE file system may give
// every file inode 0 (fusefat) or new numbers after it is mounted again,
// so the size and the time are always compared too.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtime_s = 0;
    std::int64_t mtime_ns = 0;

    static FileIdentity of(const struct stat& st) {
        return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    }
    bool operator==(const FileIdentity&) const = default;
};

// Whether two names are one file: one inode, where the file system numbers
// its files (a second hard link shows the same device and inode).
inline bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_ino != 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace kronabel
