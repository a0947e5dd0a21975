// Listing a folder with each file's identity: the program's listing
// against the single-thread floor (a getdents64 loop asking fstatat of
// every name), at 100,000 and 1,000,000 files on tmpfs and on ext4 in an
// image on a loop device, on every processor and on two of them; and the
// listing of 100,000 files of which 50,000 match against a bare
// directory read.
#include <sched.h>
#include <sys/stat.h>

#include <memory>

#include "bench_util.h"
#include "bench_volume.h"
#include "platform/posix_file_system.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

void against_floor(const std::string& name, const std::string& folder, std::size_t count,
                   double goal) {
    // A file system object of its own each round: nothing of an earlier
    // listing is freed while either is timed.
    std::unique_ptr<PosixFileSystem> fs;
    std::vector<NativePath> shown;
    std::size_t floor_count = 0;
    compare(
        name.c_str(), count > 100000 ? 5 : 9, [&] { fs.reset(); },
        [&] { floor_count = floor_listing(folder); },
        [&] {
            shown = {};
            fs = std::make_unique<PosixFileSystem>();
        },
        [&] { shown = fs->list_files(folder, "*.JPG"); }, goal);
    if (shown.size() != count || floor_count != count)
        std::fprintf(stderr, "listed %zu and %zu names of %zu\n", shown.size(), floor_count, count);
}

bool on_two_processors() {
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    return sched_setaffinity(0, sizeof two, &two) == 0;
}

}  // namespace

int main() {
    {
        Folder folder;
        folder.fill(100000, [](int i) { return numbered("IMG_", i, i % 2 ? ".JPG" : ".txt"); });
        std::size_t seen = 0, listed = 0;
        PosixFileSystem fs;
        compare(
            "list_100k_vs_readdir", 7, [] {},
            [&] {
                DIR* dir = opendir(folder.path().c_str());
                while (const dirent* e = readdir(dir)) seen += e->d_name[0] != '.';
                closedir(dir);
            },
            [] {}, [&] { listed = fs.list_files(folder.path(), "*.JPG").size(); });
        if (listed != 50000) std::fprintf(stderr, "listed %zu names\n", listed);
    }
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    for (const char* type : {"tmpfs", "ext4"})
        for (const std::size_t count : {100000, 1000000}) {
            const Volume volume(type, static_cast<long>(count));
            if (!volume.ok()) {
                std::fprintf(stderr, "no %s volume (needs root and mkfs): left out\n", type);
                continue;
            }
            const std::string folder = volume.path() + "/files";
            mkdir(folder.c_str(), 0700);
            Folder::fill_at(folder, static_cast<int>(count),
                            [](int i) { return numbered("IMG_", i, ".JPG"); });
            const std::string label = std::string(type) + "_" + (count > 100000 ? "1m" : "100k");
            against_floor("list_" + label + "_vs_getdents_fstatat", folder, count, 0.5);
            if (on_two_processors()) {
                // On two processors: never slower than the loop.
                against_floor("list_" + label + "_2cpus_vs_getdents_fstatat", folder, count, 1.0);
                sched_setaffinity(0, sizeof all, &all);
            }
        }
}
