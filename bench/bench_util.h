#pragma once

// Helpers for the benchmarks: timing, and folders of many files.

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_timing.h"

namespace kronabel::bench {

// A temporary folder, removed with everything in it.
class Folder {
  public:
    Folder() {
        const auto base =
            std::filesystem::temp_directory_path().string() + "/kronabel-bench-XXXXXX";
        std::string templ = base;
        path_ = mkdtemp(templ.data());
    }
    ~Folder() {
        clear();
        rmdir(path_.c_str());
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }

    void clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove(e.path(), ec);
    }
    // Creates empty files named by `name(i)` for i in [0, count).
    void fill(int count, const std::function<std::string(int)>& name) const {
        fill_at(path_, count, name);
    }
    static void fill_at(const std::string& folder, int count,
                        const std::function<std::string(int)>& name) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < count; ++i)
            close(openat(fd, name(i).c_str(), O_CREAT | O_WRONLY, 0600));
        close(fd);
    }

  private:
    std::string path_;
};

inline std::string numbered(const char* prefix, int i, const char* ext) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%06d%s", prefix, i, ext);
    return buf;
}

// The floor of a listing with identities: every visible name read and
// asked its identity, one after the other. Returns how many answered.
inline std::size_t floor_listing(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    static char buffer[128 * 1024] alignas(8);
    std::size_t files = 0;
    for (ssize_t got; (got = getdents64(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
            at += e->d_reclen;
            struct stat st {};
            if (e->d_name[0] != '.' && fstatat(fd, e->d_name, &st, 0) == 0) ++files;
        }
    close(fd);
    return files;
}

// `count` photos "IMG_000000.JPG"... in `folder`, made afresh: the folder
// itself is made again, so that every round of a run or of its baseline
// starts from one and the same folder (a folder's entries are searched
// slower or faster by what it held before).
inline void fill_images_at(const std::string& folder, int count) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove(e.path(), ec);
    rmdir(folder.c_str());
    mkdir(folder.c_str(), 0700);
    Folder::fill_at(folder, count, [](int i) { return numbered("IMG_", i, ".JPG"); });
}

inline void fill_images(const Folder& folder, int count) {
    fill_images_at(folder.path(), count);
}

// The new name a run with the base name "photo" gives its i-th file (from
// 0) of `fill_images`': "photo000001.JPG"... for up to 99,999 files, or
// with `letters` "photoaaa.JPG", "photoaab.JPG"...
inline std::string run_name(int i, bool letters) {
    if (!letters) return numbered("photo", i + 1, ".JPG");
    std::string group(3, 'a');
    for (int p = 3, k = i; p-- > 0; k /= 26) group[static_cast<std::size_t>(p)] = 'a' + k % 26;
    return "photo" + group + ".JPG";
}

// The baseline of a run: a bare renameat2 loop over the files that
// `fill_images` made, to the names the run gives them.
inline void bare_renames_at(const std::string& folder, int count, bool letters = false) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < count; ++i)
        renameat2(fd, numbered("IMG_", i, ".JPG").c_str(), fd, run_name(i, letters).c_str(),
                  RENAME_NOREPLACE);
    close(fd);
}

// The same loop with the least a run that renames a file only while it
// is the file listed must add: one fstatat of each file before its rename.
inline void identity_renames_at(const std::string& folder, int count, bool letters = false) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < count; ++i) {
        const std::string from = numbered("IMG_", i, ".JPG");
        struct stat st {};
        if (fstatat(fd, from.c_str(), &st, 0) == 0)
            renameat2(fd, from.c_str(), fd, run_name(i, letters).c_str(), RENAME_NOREPLACE);
    }
    close(fd);
}

inline void bare_renames(const Folder& folder, int count) {
    bare_renames_at(folder.path(), count);
}

}  // namespace kronabel::bench
