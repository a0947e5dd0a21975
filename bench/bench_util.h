#pragma once

// Helpers for the benchmarks: timing, and folders of many files. Every
// figure a benchmark prints is a ratio against a baseline measured in the
// same run.

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kronabel::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of `rounds` timings of `work`, each after its own `prepare`.
inline double best_of(int rounds, const std::function<void()>& prepare,
                      const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        best = std::min(best, seconds(work));
    }
    return best;
}

// Times `ours` and `baseline` in alternating rounds, each after its own
// preparation, and prints the ratio of their best times.
inline void compare(const char* name, int rounds, const std::function<void()>& prepare_baseline,
                    const std::function<void()>& baseline,
                    const std::function<void()>& prepare_ours, const std::function<void()>& ours) {
    double best_baseline = 1e300, best_ours = 1e300;
    for (int i = 0; i < rounds; ++i) {
        prepare_baseline();
        best_baseline = std::min(best_baseline, seconds(baseline));
        prepare_ours();
        best_ours = std::min(best_ours, seconds(ours));
    }
    std::printf("%s: %.2f\n", name, best_ours / best_baseline);
    std::fflush(stdout);
}

inline void print_ratio(const char* name, double ours, double baseline) {
    std::printf("%s: %.2f\n", name, ours / baseline);
    std::fflush(stdout);
}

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
        const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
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

// The baseline of a run: a bare renameat2 loop over the files that
// `fill_images` made.
inline void fill_images(const Folder& folder, int count) {
    folder.clear();
    folder.fill(count, [](int i) { return numbered("IMG_", i, ".JPG"); });
}

inline void bare_renames(const Folder& folder, int count) {
    const int fd = open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < count; ++i)
        renameat2(fd, numbered("IMG_", i, ".JPG").c_str(), fd,
                  numbered("photo", i + 1, ".JPG").c_str(), RENAME_NOREPLACE);
    close(fd);
}

}  // namespace kronabel::bench
