// Listing a folder of 100,000 files of which 50,000 match, against a bare
// directory read of the same folder.
#include "bench_util.h"
#include "platform/posix_file_system.h"

using namespace kronabel;
using namespace kronabel::bench;

int main() {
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
