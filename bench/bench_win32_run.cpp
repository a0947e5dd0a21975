// A whole numeric run of 10,000 files through the window model with the
// Windows file system and event pump, against a bare MoveFileExW loop over
// the same files. Run under Wine (or on Windows).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_timing.h"
#include "platform/win32_drives.h"
#include "platform/win32_file_system.h"
#include "run_session.h"
#include "win32/win32_platform.h"

using namespace kronabel;
using namespace kronabel::bench;
namespace fs = std::filesystem;

namespace {

// Every lookup of a name that is not there makes Wine read the whole folder
// (it looks for the name in every case), so one round takes minutes and
// one round is all that is timed.
int files_count = 10000;

std::wstring numbered(const wchar_t* prefix, int i, int digits, const wchar_t* ext) {
    wchar_t name[64];
    swprintf(name, 64, L"%ls%0*d%ls", prefix, digits, i, ext);
    return name;
}

// A folder of files_count empty photos IMG_000000.JPG and up.
void fill(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    for (int i = 0; i < files_count; ++i) {
        HANDLE f = CreateFileW((folder / numbered(L"IMG_", i, 6, L".JPG")).c_str(), GENERIC_WRITE,
                               0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    }
}

// The baseline: the same renames, one MoveFileExW each, never replacing.
void bare_renames(const fs::path& folder) {
    for (int i = 0; i < files_count; ++i)
        MoveFileExW((folder / numbered(L"IMG_", i, 6, L".JPG")).c_str(),
                    (folder / numbered(L"photo", i + 1, 5, L".JPG")).c_str(), 0);
}

// Whether the run renamed every photo.
bool renamed(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().native().starts_with(L"IMG_")) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) files_count = std::atoi(argv[1]);  // fewer, to try it out
    const fs::path folder = fs::temp_directory_path() / L"kronabel-bench-run";
    RunSession<Win32FileSystem, Win32Drives, Win32EventPump> session;
    compare(
        "win32_numeric_run_10000_vs_movefileexw", 1, [&] { fill(folder); },
        [&] { bare_renames(folder); },
        [&] {
            fill(folder);
            session.prepare({folder.root_path(), ""}, folder);
        },
        [&] { session.start(); });
    const bool all_renamed = renamed(folder);

    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!all_renamed) {
        std::puts("the run renamed nothing");
        return 1;
    }
}
