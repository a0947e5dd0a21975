// Kronabel for Windows: gives the files of one folder consecutive names.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "background_photo_reader.h"
#include "core/main_window.h"
#include "core/messages.h"
#include "main_frame.h"
#include "platform/error_numbers.h"
#include "platform/single_instance.h"
#include "platform/win32_drives.h"
#include "platform/win32_file_system.h"
#include "platform/win32_photo_reader.h"
#include "wide.h"
#include "win32_platform.h"

namespace {

// The folder and the names recovery found but could not prove its own.
std::string unproven_text(const kronabel::UnprovenCase& found) {
    using namespace kronabel;
    std::string text =
        std::string(text::kRecoveryUnproven) + text::kRecoveryFolder + display_name(found.folder);
    std::string names;
    for (const auto& name : found.names) {
        if (!names.empty()) names += text::kRecoveryNameSeparator;
        names += display_name(name);
    }
    if (!names.empty()) text += text::kRecoveryNames + names;
    return text;
}

// Whether a command line gives anything after the program's name, which
// ends at the first blank outside quotes.
bool has_arguments(const wchar_t* line) {
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
        if (*line == L'"') quoted = !quoted;
    while (*line == L' ' || *line == L'\t') ++line;
    return *line != L'\0';
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace kronabel;
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // One instance per user session.
    const SingleInstance instance;
    if (instance.another_is_running() || instance.unguarded()) {
        MessageBoxW(
            nullptr,
            wide(instance.unguarded() ? text::kNoInstanceLock : text::kAlreadyRunning).c_str(),
            wide(text::kAlreadyRunningTitle).c_str(), MB_OK | MB_ICONERROR);
        return 0;
    }
    // `kronabel.exe FOLDER` (as Explorer's クロナベルで開く starts it) opens
    // that folder, as choosing it in the lists would; a file stands for its
    // folder. An empty argument is none.
    std::optional<NativePath> start_folder;
    int argc = 0;
    // The shell, which splits it, is loaded only for a command line that
    // has more than the program's name.
    if (LPWSTR* argv = has_arguments(GetCommandLineW())
                           ? CommandLineToArgvW(GetCommandLineW(), &argc)
                           : nullptr) {
        if (argc > 1 && *argv[1]) {
            std::error_code ec;
            NativePath path = std::filesystem::absolute(argv[1], ec).lexically_normal();
            if (!std::filesystem::is_directory(path, ec) && path.has_parent_path())
                path = path.parent_path();
            start_folder = path;
        }
        LocalFree(argv);
    }
    // A change of case that a killed program left half done is finished
    // first, from the user's own journal.
    const NativePath journal = default_case_journal_folder();
    const auto unproven = recover_case_changes(journal);
    Win32Dialogs dialogs;
    Win32FileSystem file_system(journal);
    // The drives start from the process's current folder; the process then
    // leaves it, so that it holds no card.
    Win32Drives drives;
    wchar_t system_folder[MAX_PATH];
    if (GetSystemDirectoryW(system_folder, MAX_PATH)) SetCurrentDirectoryW(system_folder);
    StandardErrorTexts error_texts;
    Win32EventPump pump;
    Win32Windows windows;
    Win32Help help;
    Win32Screen screen;
    Win32PhotoReader photos;
    // The listing's dates are read off the window's thread.
    BackgroundPhotoReader listing_photos(photos);
    MainWindow model(Platform{dialogs, file_system, drives, error_texts, pump, windows, help,
                              screen, &listing_photos});
    MainFrame frame(model, drives, file_system, pump, [&] { drives.read_volume_names(); });
    const HWND main = frame.create();
    dialogs.set_owner(main);
    help.set_owner(main);
    windows.set_main(main);
    // What recovery could not prove its own, told once.
    for (const auto& found : unproven)
        MessageBoxW(main, wide(unproven_text(found)).c_str(), wide(text::kTitle).c_str(),
                    MB_OK | MB_ICONWARNING);
    if (start_folder) model.user_opens_folder_from_outside(*start_folder);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (frame.drops(m) || frame.tabs(m)) continue;
        if (!IsDialogMessageW(main, &m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    return 0;
}
