// The window and its controls, laid out from the table at the DPI.
#include "main_frame.h"

#include <uxtheme.h>

#include <algorithm>
#include <array>

#include "core/messages.h"
#include "core/width_menu.h"
#include "main_frame_parts.h"
#include "wide.h"

namespace kronabel {

using namespace main_frame;

HWND MainFrame::create() {
    WNDCLASSW c{};
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    c.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"KRONABEL");
    c.lpszClassName = kClass;
    RegisterClassW(&c);
    // A fixed single border with a close box and a minimise button.
    // Not clipping its children: the group box leaves its inside to the
    // window to paint.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // It takes files dropped on it (what DragAcceptFiles sets, here without
    // loading the shell at the start).
    window_ =
        CreateWindowExW(WS_EX_ACCEPTFILES, kClass, L"Kronabel", style, CW_USEDEFAULT, CW_USEDEFAULT,
                        100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    dpi_ = GetDpiForWindow(window_);
    build_menus();
    build_controls();
    model_.maindisp_Load();
    // The place maindisp Load set, in twips at the DPI. Its outer size is
    // the laid-out inner area with the frame, title bar and menu bar
    // around it at the DPI: at 96 DPI exactly the outer size Load set;
    // at another the frame does not grow as the twips do.
    const auto& w = model_.state().window;
    RECT outer{0, 0, MulDiv(kInnerWidthPx, static_cast<int>(dpi_), 96),
               MulDiv(kInnerHeightPx, static_cast<int>(dpi_), 96)};
    AdjustWindowRectExForDpi(&outer, style, TRUE, 0, dpi_);
    SetWindowPos(window_, nullptr, static_cast<int>(w.left * dpi_ / 1440),
                 static_cast<int>(w.top * dpi_ / 1440), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER);
    for (const auto id :
         {ControlId::Label1, ControlId::Label2, ControlId::Label3, ControlId::Label5,
          ControlId::Label8, ControlId::Command1, ControlId::Combo1, ControlId::Option1,
          ControlId::Text6, ControlId::Line1})
        control_changed(id);
    sync_drives();
    sync_folders();
    sync_menus();
    ShowWindow(window_, SW_SHOW);
    SetFocus(control(ControlId::Text2));
    PostMessageW(window_, kShown, 0, 0);
    return window_;
}

// Every control at its place and in its font at the window's DPI: at the
// start, and again when the window moves to a monitor of another DPI.
void MainFrame::lay_out() {
    std::vector<HFONT> fonts;
    for (const auto& c : kMainLayout) {
        HWND w = control(c.id);
        const int height = c.kind == Kind::Combo || c.kind == Kind::DriveList
                               ? px(c.height) + px(2400)  // the dropped list
                           : c.kind == Kind::Line ? 1
                                                  : px(c.height);
        SetWindowPos(w, nullptr, px(c.left), px(c.top), px(c.width), height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.font) {
            fonts.push_back(layout_font(c.font, c.points, c.bold, c.italic, dpi_));
            SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.back()), TRUE);
        }
    }
    for (HFONT f : fonts_) DeleteObject(f);
    fonts_ = std::move(fonts);
    // The lists' rows a line of their font high at the DPI, as a list box's
    // own; the folder list's at least an icon high.
    for (const auto id : {ControlId::List1, ControlId::List2, ControlId::Dir1}) {
        HWND list = control(id);
        HDC dc = GetDC(list);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        int height = metrics.tmHeight + metrics.tmExternalLeading;
        if (id == ControlId::Dir1)
            height = std::max(height + 2, MulDiv(18, static_cast<int>(dpi_), 96));
        SendMessageW(list, LB_SETITEMHEIGHT, 0, height);
    }
    for (const auto& c : kMainLayout)
        if (c.kind == Kind::Label) fit_label(c.id);
    // What the model placed or sized itself.
    control_changed(ControlId::Line1);
    control_changed(ControlId::Label3);
}

// A label as high as the lines its text takes at its width in its font at
// the DPI, and never lower than laid out; the folder label sizes itself.
void MainFrame::fit_label(ControlId id) {
    const ControlLayout* c = layout_of(id);
    HWND w = control(id);
    if (!c || !w || id == ControlId::Label3) return;
    const std::wstring text = window_text(w);
    RECT r{0, 0, px(c->width), 0};
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(w, WM_GETFONT, 0, 0)));
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    SetWindowPos(w, nullptr, 0, 0, px(c->width), std::max<int>(px(c->height), r.bottom),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainFrame::build_menus() {
    menu_ = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kMenuBase + static_cast<int>(ControlId::modosu),
                wide(text::kUndoItem).c_str());
    AppendMenuW(file, MF_STRING, kMenuBase + static_cast<int>(ControlId::owari), L"終了");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"ファイル");
    settings_ = CreatePopupMenu();
    fixed_ = CreatePopupMenu();
    AppendMenuW(settings_, MF_POPUP, reinterpret_cast<UINT_PTR>(fixed_), L"桁数固定");
    for (const auto& item : kWidthItems)
        AppendMenuW(item.item == ControlId::keta_auto ? settings_ : fixed_, MF_STRING,
                    kMenuBase + static_cast<int>(item.item), wide(item.caption).c_str());
    AppendMenuW(settings_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(settings_, MF_STRING, kMenuBase + static_cast<int>(ControlId::satsuei_jun),
                wide(text::kPhotoOrderItem).c_str());
    AppendMenuW(settings_, MF_STRING, kMenuBase + static_cast<int>(ControlId::kanren),
                wide(text::kCompanionsItem).c_str());
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(settings_), L"設定");
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, kMenuBase + static_cast<int>(ControlId::how_to),
                L"簡易マニュアル");
    AppendMenuW(help, MF_STRING, kMenuBase + static_cast<int>(ControlId::howtouse), L"使い方");
    AppendMenuW(help, MF_STRING, kMenuBase + static_cast<int>(ControlId::version),
                L"バージョン情報");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"ヘルプ");
    SetMenu(window_, menu_);
}

namespace {

// The standard control that stands for each kind of the layout.
struct NativeControl {
    const wchar_t* window_class;
    DWORD style, ex;
};
constexpr DWORD kChild = WS_CHILD;
constexpr DWORD kListBox = LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                           LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
// In the order of Kind.
constexpr std::array<NativeControl, 12> kNativeControls = {{
    {L"BUTTON", kChild | BS_PUSHBUTTON | BS_OWNERDRAW | WS_TABSTOP, 0},  // Button
    {L"EDIT", kChild | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},   // TextBox
    {L"EDIT", kChild | ES_AUTOHSCROLL | WS_TABSTOP, 0},                  // CaptionBox
    {L"BUTTON", kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 0},            // Option
    {L"COMBOBOX", kChild | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0},  // Combo
    {L"LISTBOX", kChild | kListBox, WS_EX_CLIENTEDGE},  // List: drawn and driven by a NameListBox
    {L"LISTBOX", kChild | kListBox, WS_EX_CLIENTEDGE},  // FolderList: drawn here, with icons
    {L"COMBOBOX", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0},  // DriveList
    {L"BUTTON", kChild | BS_GROUPBOX, 0},                                   // Group
    {L"EDIT", kChild | ES_MULTILINE | ES_READONLY, 0},                      // MultiLine
    {L"STATIC", kChild | SS_LEFT | SS_NOTIFY, 0},                           // Label
    {L"STATIC", kChild | SS_BLACKRECT, 0},  // Line: one pixel in the window text's colour
}};
static_assert(static_cast<std::size_t>(Kind::Line) + 1 == kNativeControls.size());

// What single controls add to their kind's style.
DWORD extra_style(ControlId id) {
    switch (id) {
        case ControlId::Text3:  // the previews are only read
        case ControlId::Text4:
            return ES_READONLY;
        case ControlId::Option1:  // the first of the two option buttons
            return WS_GROUP;
        case ControlId::Label8:
            return SS_CENTER;
        default:
            return 0;
    }
}

}  // namespace

void MainFrame::build_controls() {
    const MainWindowState& s = model_.state();
    // From back to front: each control created later lies over those
    // before it (HWND_TOP).
    for (auto it = kMainLayout.rbegin(); it != kMainLayout.rend(); ++it) {
        const ControlLayout& c = *it;
        const NativeControl& native = kNativeControls[static_cast<std::size_t>(c.kind)];
        // Clipped by the controls over it: a caption that overlaps a box's
        // border leaves the border whole.
        DWORD style = native.style | extra_style(c.id) | WS_CLIPSIBLINGS;
        // The progress line stays hidden until a run.
        if (c.kind != Kind::MultiLine) style |= WS_VISIBLE;
        // Placed and given its font by lay_out.
        HWND w =
            CreateWindowExW(native.ex, native.window_class, wide(c.text).c_str(), style, 0, 0, 0, 0,
                            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_of(c.id))),
                            GetModuleHandleW(nullptr), nullptr);
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (c.back >= 0) brushes_[c.id] = CreateSolidBrush(colour_of(c.back));
        // The system's themed drawing of an option button or a group box
        // ignores a caption's colour: these are drawn classic, in theirs.
        if ((c.kind == Kind::Option || c.kind == Kind::Group) && c.fore >= 0)
            SetWindowTheme(w, L" ", L" ");
        controls_[c.id] = w;
    }
    for (const auto id : {ControlId::List1, ControlId::List2}) {
        const ControlLayout* c = layout_of(id);
        HWND list = control(id);
        file_lists_[id] = std::make_unique<NameListBox>(
            list, c->fore >= 0 ? colour_of(c->fore) : GetSysColor(COLOR_WINDOWTEXT),
            c->back >= 0 ? colour_of(c->back) : GetSysColor(COLOR_WINDOW),
            [this, id](int row) {
                if (!syncing_) model_.user_chooses_item(id, row);
            },
            // Where the photo tip shows a row, its caption gives the whole name.
            [this, list](int row) { return photo_tip_ && photo_tip_->showing(list, row); });
    }
    // The photo of the name under the pointer or the cursor of either list.
    photo_tip_ = std::make_unique<PhotoTip>();
    for (const auto id : {ControlId::List1, ControlId::List2})
        photo_tip_->watch(
            control(id),
            [this, id](int row) -> NativePath {
                const ListBox& list =
                    id == ControlId::List1 ? model_.state().List1 : model_.state().List2;
                if (row < 0 || static_cast<std::size_t>(row) >= list.items.size()) return {};
                return model_.state().File1.path / list.items[static_cast<std::size_t>(row)];
            },
            [this, id] { return file_lists_.at(id)->cursor(); },
            [this, id] { file_lists_.at(id)->hide_tip(); });
    lay_out();
    SendMessageW(control(ControlId::Text2), EM_LIMITTEXT, s.Text2.max_length, 0);
    SendMessageW(control(ControlId::Text6), EM_LIMITTEXT, s.Text6.max_length, 0);
    for (const auto& item : s.Combo1.items)
        SendMessageW(control(ControlId::Combo1), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(item).c_str()));
}

// The system's icons of a folder, closed and open, for the folder list.
// Asking the shell takes a while, so this waits until the window is shown.
void MainFrame::load_folder_icons() {
    for (auto [open, icon] :
         {std::pair{true, &open_folder_icon_}, std::pair{false, &folder_icon_}}) {
        SHFILEINFOW info{};
        if (SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                           SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES |
                               (open ? SHGFI_OPENICON : 0)))
            *icon = info.hIcon;
    }
    InvalidateRect(control(ControlId::Dir1), nullptr, TRUE);
}

}  // namespace kronabel
