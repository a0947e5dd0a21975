/*
 * Implements the program's dialogs, event pump, screen size, help and secondary windows on Win32.
 * Messages go to a task dialog when they carry details and to a message box otherwise, after
 * waiting input has been dropped. The pump delivers what is queued without waiting and discards
 * input while a run is on. The secondary windows run their own nested loop, during which their
 * handle is kept so that they can be closed from elsewhere.
 */
#include "win32_platform.h"

#include <commctrl.h>
#include <shellapi.h>

#include "core/messages.h"
#include "details_window.h"
#include "message_box.h"
#include "platform/help_file.h"
#include "small_frame.h"
#include "wide.h"

namespace kronabel {

namespace {
// The third range covers the mouse on title bars and borders, so a window cannot be closed or
// dragged with it during a run.
bool is_input(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

// The question's button that opens its details.
constexpr int kDetailsButton = 100;

// Opens the details window over the question when its button is pressed;
// the question stays open.
HRESULT CALLBACK question_events(HWND dialog, UINT event, WPARAM button, LPARAM, LONG_PTR message) {
    if (event != TDN_BUTTON_CLICKED || button != kDetailsButton) return S_OK;
    run_details_window(dialog, reinterpret_cast<const Message*>(message)->details.get());
    // S_FALSE keeps the task dialog open; S_OK would close it with this button as the answer.
    return S_FALSE;
}

// A message with details: the system's task dialog, which can have a
// button of its own (a message box cannot), with the same text, title,
// buttons, icon and default button.
int show_with_details(HWND owner, const Message& message) {
    // The configuration holds bare pointers into these strings, so they must live until
    // TaskDialogIndirect returns.
    const std::wstring text = wide(message.text), title = wide(message.title),
                       open_details = wide(text::kDetailsOpen);
    TASKDIALOGCONFIG c{};
    c.cbSize = sizeof c;
    c.hwndParent = owner;
    // Only a message with a lone OK may be dismissed by Esc or the close box; a yes/no question
    // needs a real answer.
    c.dwFlags = TDF_POSITION_RELATIVE_TO_WINDOW |
                (message.buttons == Buttons::Ok ? TDF_ALLOW_DIALOG_CANCELLATION : 0);
    c.dwCommonButtons =
        message.buttons == Buttons::YesNo ? TDCBF_YES_BUTTON | TDCBF_NO_BUTTON : TDCBF_OK_BUTTON;
    c.pszWindowTitle = title.c_str();
    if (message.icon != Icon::None) {
        // Tells the dialog to read `hMainIcon` as an icon handle instead of a resource name.
        c.dwFlags |= TDF_USE_HICON_MAIN;
        c.hMainIcon = LoadIconW(nullptr, message.icon == Icon::Question ? IDI_QUESTION : IDI_ERROR);
    }
    c.pszContent = text.c_str();
    const TASKDIALOG_BUTTON details_button{kDetailsButton, open_details.c_str()};
    c.pButtons = &details_button;
    c.cButtons = 1;
    c.pfCallback = question_events;
    c.lpCallbackData = reinterpret_cast<LONG_PTR>(&message);
    c.nDefaultButton = message.buttons == Buttons::YesNo && message.default_button == Answer::No
                           ? IDNO
                       : message.buttons == Buttons::YesNo ? IDYES
                                                           : IDOK;
    int pressed = 0;
    // 0 is no button's id, so the caller can tell a failure from an answer and falls back to the
    // message box.
    if (TaskDialogIndirect(&c, &pressed, nullptr, nullptr) != S_OK) return 0;
    return pressed;
}

}  // namespace

Answer Win32Dialogs::show(const Message& message) {
    Win32EventPump::drop_input();
    if (message.details)
        if (const int pressed = show_with_details(owner_, message))
            return message.buttons == Buttons::Ok ? Answer::Ok
                   : pressed == IDYES             ? Answer::Yes
                                                  : Answer::No;
    UINT flags = MB_TASKMODAL;
    flags |= message.buttons == Buttons::YesNo ? MB_YESNO : MB_OK;
    if (message.icon == Icon::Question) flags |= MB_ICONQUESTION;
    if (message.icon == Icon::Critical) flags |= MB_ICONERROR;
    if (message.buttons == Buttons::YesNo && message.default_button == Answer::No)
        flags |= MB_DEFBUTTON2;
    const int pressed = message_box(owner_, wide(message.text), wide(message.title), flags);
    if (message.buttons == Buttons::Ok) return Answer::Ok;
    // Whatever is not Yes counts as No, a box that failed to open included.
    return pressed == IDYES ? Answer::Yes : Answer::No;
}

void Win32EventPump::drop_input() {
    MSG m;
    // Two passes, because a filter is one range and WM_TIMER, which lies between keys and mouse,
    // has to stay queued.
    while (PeekMessageW(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

void Win32EventPump::run_pending() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (running_ && m.message == WM_DROPFILES) {
            // A dropped-files message owns memory that DragFinish frees; skipping the message
            // alone would leak it.
            DragFinish(reinterpret_cast<HDROP>(m.wParam));
            continue;
        }
        if (running_ && is_input(m.message)) continue;
        if (m.message == WM_QUIT) {
            // Taking WM_QUIT out of the queue uses it up, so it is posted again for the outer
            // message loop to end on.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

int Win32Screen::width_twips() {
    // Pixels to twips at the system DPI: 1920 pixels at 96 DPI are 28800 twips.
    return MulDiv(GetSystemMetrics(SM_CXSCREEN), 1440, static_cast<int>(GetDpiForSystem()));
}

int Win32Screen::height_twips() {
    return MulDiv(GetSystemMetrics(SM_CYSCREEN), 1440, static_cast<int>(GetDpiForSystem()));
}

// The help file is the one beside the program, never one the help engine
// would find in the current folder: a help file can run macros, and a card
// or a download folder must not decide what runs. None there: nothing
// happens.
void Win32Help::show_contents(const std::string& file_name) {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A length of MAX_PATH means the path was cut off, and its folder could be a wrong one.
    if (length == 0 || length >= MAX_PATH) return;
    const auto file = find_help_file(file_name, NativePath(program).parent_path());
    if (!file) return;
    [[maybe_unused]] const BOOL shown = WinHelpW(owner_, file->c_str(), HELP_CONTENTS, 0);
}

void Win32Windows::open_modal(WindowId window) {
    // One secondary window at a time: a request arriving through the nested loop while one is open
    // is ignored.
    if (window == WindowId::maindisp || open_) return;
    // Set before the call, which returns only after closing; `close` compares it meanwhile.
    open_id_ = window;
    run_small_window_modal(
        main_, window == WindowId::help_m ? SmallWindow::About : SmallWindow::Manual, open_);
    open_ = nullptr;
}

void Win32Windows::close(WindowId window) {
    if (window == WindowId::maindisp) {
        if (main_ && IsWindow(main_)) DestroyWindow(main_);
        main_ = nullptr;
    } else if (open_ && open_id_ == window && IsWindow(open_)) {
        // Ends the nested loop in run_small_window_modal; `open_` is cleared by `open_modal` once
        // that returns.
        DestroyWindow(open_);
    }
}

}  // namespace kronabel
