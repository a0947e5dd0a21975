// Folders of 100,000 and 1,000,000 files, every one matching: loading
// the window model (maindisp Load: the listing and the lists) against a
// bare directory read and against the single-thread floor of a listing
// with identities (getdents64 and fstatat of every name), and the memory
// each listed name costs (bytes in use on the heap, and the growth of the
// peak resident size).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "bench_util.h"
#include "core/main_window.h"
#include "platform/error_numbers.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "quiet_platform.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

// Linux reports ru_maxrss in KiB. It is a high-water mark for the whole process and does not fall
// when memory is freed.
long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void load(int count, const char* label) {
    Folder folder;
    folder.fill(count, [](int i) { return numbered("IMG_", i, ".TXT"); });
    Yes dialogs;
    PosixFileSystem fs;
    PosixDrives drives({{"/", "/"}}, folder.path());
    StandardErrorTexts errors;
    NoPump pump;
    NoWindows windows;
    NoHelp help;
    FixedScreen screen;
    std::unique_ptr<MainWindow> model;
    malloc_trim(0);
    const auto heap_before = mallinfo2().uordblks + mallinfo2().hblkhd;
    const long peak_before = peak_kib();
    model = std::make_unique<MainWindow>(
        Platform{dialogs, fs, drives, errors, pump, windows, help, screen});
    model->maindisp_Load();
    const auto heap_after = mallinfo2().uordblks + mallinfo2().hblkhd;
    const long peak_after = peak_kib();
    if (model->state().List1.items.size() != static_cast<std::size_t>(count))
        std::fprintf(stderr, "listed %zu names\n", model->state().List1.items.size());
    std::printf("heap_per_name_%s_bytes: %.1f\n", label,
                static_cast<double>(heap_after - heap_before) / count);
    std::printf("peak_growth_per_name_%s_bytes: %.1f\n", label,
                static_cast<double>(peak_after - peak_before) * 1024 / count);
    std::size_t seen = 0;
    const std::string ratio = std::string("model_load_") + label + "_vs_readdir";
    model.reset();
    const auto load_model = [&] {
        model = std::make_unique<MainWindow>(
            Platform{dialogs, fs, drives, errors, pump, windows, help, screen});
        model->maindisp_Load();
    };
    compare(
        ratio.c_str(), 3, [] {},
        [&] {
            DIR* dir = opendir(folder.path().c_str());
            while (const dirent* e = readdir(dir)) seen += e->d_name[0] != '.';
            closedir(dir);
        },
        [&] { model.reset(); }, load_model);
    // The model loads again over its earlier listing, as a change of
    // folder or pattern does.
    const std::string floor = std::string("model_load_") + label + "_vs_getdents_fstatat";
    compare(
        floor.c_str(), 5, [] {}, [&] { seen += floor_listing(folder.path()); }, [] {},
        [&] { model->user_chooses_pattern(0); }, 0.5);
}

}  // namespace

int main() {
    // The smaller folder must come first: after a million names the peak would already be too high
    // for 100,000 to raise it.
    load(100000, "100k");
    load(1000000, "1m");
}
