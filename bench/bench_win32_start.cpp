// The start of kronabel.exe to its first window shown, against the start
// of a bare Win32 program to its window (this program itself, started
// with --bare). Run under Wine (or on Windows) with a display.
//   bench_win32_start [KRONABEL.EXE]   (default: ..\win32\kronabel.exe)
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_timing.h"

using namespace kronabel::bench;
namespace fs = std::filesystem;

namespace {

constexpr wchar_t kBareClass[] = L"KronabelBenchBare";

// A window of its own and a message loop, nothing more.
int bare_window() {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = kBareClass;
    RegisterClassW(&c);
    HWND w = CreateWindowExW(0, kBareClass, L"bare", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 691, 378, nullptr, nullptr, c.hInstance, nullptr);
    ShowWindow(w, SW_SHOW);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}

// Starts `command` and returns once a shown window of `window_class` is
// there; the program is then ended. False where none came within 60 s.
bool start_until_shown(std::wstring command, const wchar_t* window_class, const fs::path& folder) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &start, &child))
        return false;
    bool shown = false;
    for (const auto begin = Clock::now();
         !shown && Clock::now() - begin < std::chrono::seconds(60);) {
        HWND w = FindWindowW(window_class, nullptr);
        shown = w && IsWindowVisible(w);
        if (!shown) Sleep(1);
    }
    TerminateProcess(child.hProcess, 0);
    WaitForSingleObject(child.hProcess, 10000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    // The ended window is gone before the next start looks for one.
    while (FindWindowW(window_class, nullptr)) Sleep(1);
    return shown;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"--bare") return bare_window();
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const fs::path kronabel =
        argc > 1 ? fs::path(argv[1])
                 : fs::path(self).parent_path().parent_path() / L"win32" / L"kronabel.exe";
    // Both start in a folder of a few photos.
    const fs::path folder = fs::temp_directory_path() / L"kronabel-bench-start";
    fs::create_directories(folder);
    for (const auto* name : {L"a.TXT", L"b.TXT", L"c.TXT"})
        CloseHandle(CreateFileW((folder / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    bool all_shown = true;
    compare(
        "win32_start_to_window_vs_bare_window", 9, [] {},
        [&] {
            all_shown &=
                start_until_shown(L"\"" + std::wstring(self) + L"\" --bare", kBareClass, folder);
        },
        [] {},
        [&] {
            all_shown &=
                start_until_shown(L"\"" + kronabel.native() + L"\"", L"KronabelMain", folder);
        });
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!all_shown) {
        std::puts("a window did not show");
        return 1;
    }
    return 0;
}
