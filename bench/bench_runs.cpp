// Whole numeric and alphabetic runs through the window model on a real
// folder, against a bare renameat2 loop over the same number of files.
#include "bench_util.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "run_session.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

void bench_run(const char* name, int count, bool letters) {
    Folder folder;
    RunSession<PosixFileSystem, PosixDrives> session;
    compare(
        name, 5, [&] { fill_images(folder, count); }, [&] { bare_renames(folder, count); },
        [&] {
            fill_images(folder, count);
            session.prepare({"/", "/"}, folder.path(), letters);
        },
        [&] { session.start(); });
}

}  // namespace

int main() {
    bench_run("numeric_run_vs_renameat2", 32767, false);
    bench_run("alphabetic_run_vs_renameat2", 17500, true);
}
