// The start of kronabel.exe to its first window shown, against the start
// of bare Win32 programs to theirs (this program itself, started with
// --bare: one empty window; with --controls: the main window's standard
// controls of the same classes and styles, in the same places and fonts,
// with the same menus and the same common controls by its manifest). Run
// under Wine (or on Windows) with a display.
//   bench_win32_start [KRONABEL.EXE]   (default: ..\win32\kronabel.exe)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_timing.h"
#include "layout/main_layout.h"
#include "win32/wide.h"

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

// The standard control of each kind of the layout, in the order of Kind,
// as a program showing these controls would create it.
struct BareControl {
    const wchar_t* window_class;
    DWORD style, ex;
};
constexpr DWORD kListBox = LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                           LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr BareControl kBareControls[] = {
    {L"BUTTON", BS_PUSHBUTTON | BS_OWNERDRAW | WS_TABSTOP, 0},
    {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, 0},
    {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 0},
    {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0},
    {L"LISTBOX", kListBox, WS_EX_CLIENTEDGE},
    {L"LISTBOX", kListBox, WS_EX_CLIENTEDGE},
    {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0},
    {L"BUTTON", BS_GROUPBOX, 0},
    {L"EDIT", ES_MULTILINE | ES_READONLY, 0},
    {L"STATIC", SS_LEFT | SS_NOTIFY, 0},
    {L"STATIC", SS_BLACKRECT, 0},
};
constexpr wchar_t kControlsClass[] = L"KronabelBenchControls";

int bare_controls() {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    c.lpszClassName = kControlsClass;
    RegisterClassW(&c);
    HWND w = CreateWindowExW(
        0, kControlsClass, L"Kronabel", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        CW_USEDEFAULT, CW_USEDEFAULT, 691, 378, nullptr, nullptr, c.hInstance, nullptr);
    const UINT dpi = GetDpiForWindow(w);
    const auto px = [dpi](int twips) { return MulDiv(twips, static_cast<int>(dpi), 1440); };
    HMENU menu = CreateMenu();
    for (const wchar_t* title : {L"ファイル", L"設定", L"ヘルプ"}) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 1, L"終了");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
    }
    SetMenu(w, menu);
    for (auto it = kronabel::kMainLayout.rbegin(); it != kronabel::kMainLayout.rend(); ++it) {
        const BareControl& b = kBareControls[static_cast<int>(it->kind)];
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | b.style;
        if (it->kind != kronabel::Kind::MultiLine) style |= WS_VISIBLE;
        HWND control =
            CreateWindowExW(b.ex, b.window_class, kronabel::wide(it->text).c_str(), style,
                            px(it->left), px(it->top), px(it->width), std::max(1, px(it->height)),
                            w, nullptr, c.hInstance, nullptr);
        if (it->font)
            SendMessageW(control, WM_SETFONT,
                         reinterpret_cast<WPARAM>(kronabel::layout_font(it->font, it->points,
                                                                        it->bold, it->italic, dpi)),
                         TRUE);
    }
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
    if (argc > 1 && std::wstring(argv[1]) == L"--controls") return bare_controls();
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
    compare(
        "win32_start_vs_same_controls", 9, [] {},
        [&] {
            all_shown &= start_until_shown(L"\"" + std::wstring(self) + L"\" --controls",
                                           kControlsClass, folder);
        },
        [] {},
        [&] {
            all_shown &=
                start_until_shown(L"\"" + kronabel.native() + L"\"", L"KronabelMain", folder);
        },
        1.2);
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!all_shown) {
        std::puts("a window did not show");
        return 1;
    }
    return 0;
}
