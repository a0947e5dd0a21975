#include "main_frame.h"

#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <cwctype>
#include <string_view>

#include "control_ids.h"
#include "core/messages.h"
#include "core/width_menu.h"
#include "layout/main_layout.h"
#include "wide.h"

namespace kronabel {

namespace {

constexpr wchar_t kClass[] = L"KronabelMain";
constexpr int kControlBase = kWin32ControlBase;
constexpr int kMenuBase = kWin32MenuBase;
// Posted to the window once it is shown.
constexpr UINT kShown = WM_APP + 1;

// The row chosen in a list box or a drop-down (-1 for none).
int chosen_row(HWND box, UINT get_selection) {
    return static_cast<int>(SendMessageW(box, get_selection, 0, 0));
}

// The item of `items` at the chosen row, if there is one.
template <typename T>
const T* chosen_item(HWND box, UINT get_selection, const std::vector<T>& items) {
    const int row = chosen_row(box, get_selection);
    return row >= 0 && static_cast<std::size_t>(row) < items.size()
               ? &items[static_cast<std::size_t>(row)]
               : nullptr;
}

int id_of(ControlId id) {
    return kControlBase + static_cast<int>(id);
}

const ControlLayout* layout_of(ControlId id) {
    for (const auto& c : kMainLayout)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

MainFrame::MainFrame(MainWindow& model, Drives& drives, FileSystem& file_system,
                     Win32EventPump& pump, std::function<void()> once_shown)
    : model_(model),
      drives_(drives),
      file_system_(file_system),
      pump_(pump),
      once_shown_(std::move(once_shown)) {
    model_.set_observer(this);
}

MainFrame::~MainFrame() {
    model_.set_observer(nullptr);
    for (HFONT f : fonts_) DeleteObject(f);
    for (const auto& [id, brush] : brushes_) DeleteObject(brush);
    for (HICON icon : {open_folder_icon_, folder_icon_})
        if (icon) DestroyIcon(icon);
}

int MainFrame::px(int twips) const {
    return twips_to_px(twips, dpi_);
}

HWND MainFrame::control(ControlId id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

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
    window_ = CreateWindowExW(0, kClass, L"Kronabel", style, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    dpi_ = GetDpiForWindow(window_);
    DragAcceptFiles(window_, TRUE);
    build_menus();
    build_controls();
    model_.maindisp_Load();
    // The outer size and place maindisp Load set, in twips at the DPI.
    const auto& w = model_.state().window;
    SetWindowPos(window_, nullptr, static_cast<int>(w.left * dpi_ / 1440),
                 static_cast<int>(w.top * dpi_ / 1440), px(w.width), px(w.height), SWP_NOZORDER);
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

void MainFrame::build_controls() {
    const MainWindowState& s = model_.state();
    // From back to front: each control created later lies over those
    // before it (HWND_TOP).
    for (auto it = kMainLayout.rbegin(); it != kMainLayout.rend(); ++it) {
        const ControlLayout& c = *it;
        const wchar_t* kind = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD ex = 0;
        switch (c.kind) {
            case Kind::Button:
                kind = L"BUTTON";
                style |= BS_PUSHBUTTON | BS_OWNERDRAW | WS_TABSTOP;
                break;
            case Kind::TextBox:
                kind = L"EDIT";
                style |= ES_AUTOHSCROLL | WS_TABSTOP;
                if (c.id == ControlId::Text3 || c.id == ControlId::Text4) style |= ES_READONLY;
                ex = WS_EX_CLIENTEDGE;
                break;
            case Kind::CaptionBox:
                kind = L"EDIT";
                style |= ES_AUTOHSCROLL | WS_TABSTOP;
                break;
            case Kind::Option:
                kind = L"BUTTON";
                style |=
                    BS_AUTORADIOBUTTON | WS_TABSTOP | (c.id == ControlId::Option1 ? WS_GROUP : 0);
                break;
            case Kind::Combo:
                kind = L"COMBOBOX";
                style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
                break;
            case Kind::List:  // drawn and driven by a NameListBox
                kind = L"LISTBOX";
                style |= LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                         LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
                ex = WS_EX_CLIENTEDGE;
                break;
            case Kind::FolderList:
                // Drawn here: each folder indented, with its icon.
                kind = L"LISTBOX";
                style |= LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                         LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
                ex = WS_EX_CLIENTEDGE;
                break;
            case Kind::DriveList:
                kind = L"COMBOBOX";
                style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
                break;
            case Kind::Group:
                kind = L"BUTTON";
                style |= BS_GROUPBOX;
                break;
            case Kind::MultiLine:
                kind = L"EDIT";
                style = WS_CHILD | ES_MULTILINE | ES_READONLY;  // hidden until a run
                break;
            case Kind::Label:
                style |= c.id == ControlId::Label8 ? SS_CENTER : SS_LEFT;
                style |= SS_NOTIFY;
                break;
            case Kind::Line:  // one pixel in the window text's colour
                style |= SS_BLACKRECT;
                break;
        }
        const int height = c.kind == Kind::Combo || c.kind == Kind::DriveList
                               ? px(c.height) + px(2400)  // the dropped list
                           : c.kind == Kind::Line ? 1
                                                  : px(c.height);
        HWND w = CreateWindowExW(ex, kind, wide(c.text).c_str(), style, px(c.left), px(c.top),
                                 px(c.width), height, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_of(c.id))),
                                 GetModuleHandleW(nullptr), nullptr);
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (c.font) {
            HFONT font = layout_font(c.font, c.points, c.bold, c.italic, dpi_);
            fonts_.push_back(font);
            SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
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
            c->back >= 0 ? colour_of(c->back) : GetSysColor(COLOR_WINDOW), [this, id](int row) {
                if (!syncing_) model_.user_chooses_item(id, row);
            });
        // Rows a line of the list's font high, as the list box's own.
        HDC dc = GetDC(list);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        SendMessageW(list, LB_SETITEMHEIGHT, 0, metrics.tmHeight);
    }
    SendMessageW(control(ControlId::Text2), EM_LIMITTEXT, s.Text2.max_length, 0);
    SendMessageW(control(ControlId::Text6), EM_LIMITTEXT, s.Text6.max_length, 0);
    for (const auto& item : s.Combo1.items)
        SendMessageW(control(ControlId::Combo1), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(item).c_str()));
}

LRESULT CALLBACK MainFrame::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainFrame*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<MainFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT MainFrame::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            command(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            HDC dc = reinterpret_cast<HDC>(w);
            HWND from = reinterpret_cast<HWND>(l);
            // The text field of a drop-down asks through the drop-down.
            if (GetParent(from) != window_) from = GetParent(from);
            const int id = GetDlgCtrlID(from) - kControlBase;
            const ControlLayout* c = layout_of(static_cast<ControlId>(id));
            if (!c) break;
            if (c->fore >= 0) SetTextColor(dc, colour_of(c->fore));
            if (const auto it = brushes_.find(c->id); it != brushes_.end()) {
                SetBkColor(dc, colour_of(c->back));
                return reinterpret_cast<LRESULT>(it->second);
            }
            if (message == WM_CTLCOLORSTATIC || c->back == kButtonFace) {
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            // A text colour on the window's own background (the pattern
            // box's red): the default handling would set the text colour
            // back.
            if (c->fore >= 0) {
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        }
        case WM_MEASUREITEM:  // the folder list's rows: an icon high, or a line
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight =
                static_cast<UINT>(MulDiv(18, static_cast<int>(dpi_), 96));
            return TRUE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            if (const auto it = file_lists_.find(
                    static_cast<ControlId>(static_cast<int>(item->CtlID) - kControlBase));
                it != file_lists_.end())
                it->second->draw(*item);
            else if (item->CtlType == ODT_LISTBOX)
                draw_folder(*item);
            else
                draw_button(*item);
            return TRUE;
        }
        case WM_DROPFILES:
            open_dropped(reinterpret_cast<HDROP>(w));
            return 0;
        case kShown:
            // What the first window need not wait for.
            UpdateWindow(window_);
            load_folder_icons();
            if (once_shown_) {
                once_shown_();
                sync_drives();
            }
            return 0;
        case WM_LBUTTONDOWN:  // an empty part of the inner area
            model_.user_clicks(ControlId::maindisp);
            return 0;
        case WM_CLOSE:
            if (model_.user_requests_close()) DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

bool MainFrame::drops(const MSG& m) const {
    if (m.message != WM_MOUSEWHEEL) return false;
    for (const auto id : {ControlId::Combo1, ControlId::Drive1}) {
        HWND box = control(id);
        if ((m.hwnd == box || GetParent(m.hwnd) == box) &&
            !SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0))
            return true;
    }
    return false;
}

bool MainFrame::tabs(const MSG& m) {
    if (m.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    // Enter on a focused button presses it; the buttons are drawn here,
    // and the dialog manager leaves Enter on them alone.
    if (m.wParam == VK_RETURN) {
        for (const auto id :
             {ControlId::Command1, ControlId::Command2, ControlId::Command3, ControlId::Command4})
            if (m.hwnd == control(id)) {
                SendMessageW(m.hwnd, BM_CLICK, 0, 0);
                return true;
            }
        return false;
    }
    if (m.wParam != VK_TAB) return false;
    // The control that has the focus: the drop-down of its text field.
    HWND focus = GetFocus();
    if (focus && GetParent(focus) != window_) focus = GetParent(focus);
    if (!focus || GetParent(focus) != window_) return false;
    std::vector<std::pair<int, HWND>> order;
    for (const auto& c : kMainLayout) {
        HWND w = control(c.id);
        // Of the two option buttons only the chosen one is a stop.
        const bool unchosen_option =
            c.kind == Kind::Option && SendMessageW(w, BM_GETCHECK, 0, 0) != BST_CHECKED;
        if (c.tab >= 0 && w && (GetWindowLongW(w, GWL_STYLE) & WS_TABSTOP) && !unchosen_option &&
            IsWindowVisible(w) && IsWindowEnabled(w))
            order.emplace_back(c.tab, w);
    }
    if (order.empty()) return true;
    std::sort(order.begin(), order.end());
    const bool back = GetKeyState(VK_SHIFT) < 0;
    const auto here = std::find_if(order.begin(), order.end(),
                                   [&](const auto& entry) { return entry.second == focus; });
    std::size_t next = 0;
    if (here == order.end())
        next = back ? order.size() - 1 : 0;
    else {
        const auto at = static_cast<std::size_t>(here - order.begin());
        next = (at + (back ? order.size() - 1 : 1)) % order.size();
    }
    HWND target = order[next].second;
    SetFocus(target);
    // A text box arrived at by Tab has its whole text selected, as in a
    // dialog.
    wchar_t kind[16] = {};
    GetClassNameW(target, kind, 16);
    if (std::wstring_view(kind) == L"Edit") SendMessageW(target, EM_SETSEL, 0, -1);
    if (std::wstring_view(kind) == L"ComboBox")
        SendMessageW(target, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    return true;
}

// A drop-down's choice: a row picked from its open list, or the keys of a
// closed one (which change the row at once). Each choice counts once,
// whatever order the notifications come in.
void MainFrame::combo_notified(ControlId id, int code, HWND box) {
    const auto choose = [&] {
        const int row = chosen_row(box, CB_GETCURSEL);
        last_choice_[id] = row;
        if (id == ControlId::Combo1) {
            model_.user_chooses_pattern(row);
        } else {
            if (const Drive* drive = chosen_item(box, CB_GETCURSEL, drive_items_))
                model_.user_chooses_drive(*drive);
            sync_drives();
        }
    };
    switch (code) {
        case CBN_DROPDOWN:
            list_open_[id] = true;
            last_choice_[id] = -2;
            if (id == ControlId::Drive1) sync_drives();
            break;
        case CBN_SELENDOK:
            list_open_[id] = false;
            choose();
            break;
        case CBN_SELENDCANCEL:
        case CBN_CLOSEUP:
            list_open_[id] = false;
            break;
        case CBN_SELCHANGE:
            if (!list_open_[id] && chosen_row(box, CB_GETCURSEL) != last_choice_[id]) choose();
            break;
        default:
            break;
    }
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

// A button in its own colour.
void MainFrame::draw_button(const DRAWITEMSTRUCT& item) {
    const ControlLayout* c = layout_of(static_cast<ControlId>(item.CtlID - kControlBase));
    if (!c) return;
    RECT r = item.rcItem;
    FillRect(item.hDC, &r,
             brushes_.count(c->id) ? brushes_[c->id] : GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &r, item.itemState & ODS_SELECTED ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SetBkMode(item.hDC, TRANSPARENT);
    const std::wstring caption = window_text(item.hwndItem);
    DrawTextW(item.hDC, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&r, -4, -4);
        DrawFocusRect(item.hDC, &r);
    }
}

// A row of the folder list: indented by its depth, an open folder's icon
// down to the current folder and a closed one below it.
void MainFrame::draw_folder(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= folder_rows_.size()) return;
    const FolderRow& row = folder_rows_[item.itemID];
    const bool chosen = item.itemState & ODS_SELECTED;
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, GetSysColorBrush(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int icon = MulDiv(16, static_cast<int>(dpi_), 96);
    const int x = r.left + 2 + row.depth * MulDiv(8, static_cast<int>(dpi_), 96);
    if (HICON shown = row.open ? open_folder_icon_ : folder_icon_)
        DrawIconEx(item.hDC, x, r.top + (r.bottom - r.top - icon) / 2, shown, icon, icon, 0,
                   nullptr, DI_NORMAL);
    r.left = x + icon + 3;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring text = wide(
        display_name(row.path.filename().empty() ? row.path.root_name() : row.path.filename()));
    DrawTextW(item.hDC, text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// A folder dropped on the window opens, as in the lists; a file opens its
// folder. Only the first of several counts.
void MainFrame::open_dropped(HDROP drop) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring name(length, L'\0');
    if (length && DragQueryFileW(drop, 0, name.data(), length + 1) == length) {
        NativePath path(name);
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            path = path.parent_path();
        if (attributes != INVALID_FILE_ATTRIBUTES) model_.user_opens_folder_from_outside(path);
    }
    DragFinish(drop);
}

void MainFrame::command(int id, int code, HWND from) {
    if (syncing_) return;
    if (id >= kMenuBase) {
        model_.user_clicks(static_cast<ControlId>(id - kMenuBase));
        sync_menus();
        return;
    }
    const auto control_id = static_cast<ControlId>(id - kControlBase);
    switch (control_id) {
        case ControlId::Command1:
        case ControlId::Command2:
        case ControlId::Command3:
        case ControlId::Command4:
            if (code == BN_CLICKED) model_.user_clicks(control_id);
            break;
        case ControlId::Option1:
        case ControlId::Option2:
            if (code == BN_CLICKED) model_.user_chooses_option(control_id);
            control_changed(ControlId::Option1);
            break;
        case ControlId::Text2:
        case ControlId::Text5:
        case ControlId::Text6:
            if (code == EN_CHANGE) {
                model_.user_edits_text(control_id, utf8(window_text(from)));
                sync_text(control_id);
            }
            break;
        case ControlId::List1:
        case ControlId::List2:
            // Only the user's own click or key changes a list's selection:
            // that is the choice, and the selection goes at once.
            if (code == LBN_SELCHANGE) {
                const int row = chosen_row(from, LB_GETCURSEL);
                SendMessageW(from, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                if (row >= 0) model_.user_chooses_item(control_id, row);
            }
            break;
        case ControlId::Combo1:
        case ControlId::Drive1:
            combo_notified(control_id, code, from);
            break;
        case ControlId::Dir1:
            if (code == LBN_DBLCLK) {
                if (const FolderRow* row = chosen_item(from, LB_GETCURSEL, folder_rows_))
                    model_.user_opens_folder(row->path);
                sync_folders();
            }
            break;
        case ControlId::Text3:
        case ControlId::Text4:
            if (code == EN_SETFOCUS) model_.user_focuses(control_id);
            break;
        default:
            break;
    }
}

void MainFrame::sync_text(ControlId id) {
    const TextBox& box = model_.text_box(id);
    HWND w = control(id);
    if (!w) return;
    syncing_ = true;
    if (utf8(window_text(w)) != box.text) SetWindowTextW(w, wide(box.text).c_str());
    ShowWindow(w, box.visible ? SW_SHOW : SW_HIDE);
    EnableWindow(w, box.enabled);
    syncing_ = false;
}

void MainFrame::sync_drives() {
    HWND w = control(ControlId::Drive1);
    syncing_ = true;
    drive_items_ = drives_.list();
    SendMessageW(w, CB_RESETCONTENT, 0, 0);
    int current = 0;
    for (std::size_t i = 0; i < drive_items_.size(); ++i) {
        const Drive& d = drive_items_[i];
        // "c: [VOLUME]", as Windows' drive lists show a drive.
        std::wstring text = d.root.native().substr(0, 2);
        if (!text.empty()) text[0] = static_cast<wchar_t>(std::towlower(text[0]));
        if (!d.label.empty()) text += L" [" + wide(d.label) + L"]";
        SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (d == model_.state().Drive1.drive) current = static_cast<int>(i);
    }
    SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    syncing_ = false;
}

void MainFrame::sync_folders() {
    // The drive's root, the folders down to the current one, then its
    // subfolders one deeper.
    HWND w = control(ControlId::Dir1);
    syncing_ = true;
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    SendMessageW(w, LB_RESETCONTENT, 0, 0);
    folder_rows_.clear();
    const NativePath folder = model_.state().Dir1.path;
    const Drive drive = model_.state().Drive1.drive;
    const auto add = [&](const NativePath& path, int depth, bool open) {
        folder_rows_.push_back({path, depth, open});
        // The text is the folder's name, for the list's own type-ahead and
        // for screen readers; the row is drawn from folder_rows_.
        SendMessageW(w, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(display_name(path.filename())).c_str()));
    };
    NativePath path = drive.root;
    int depth = 0;
    add(path, depth, true);
    const auto relative = folder.lexically_relative(drive.root);
    if (!relative.empty() && relative.native() != L".")
        for (const auto& part : relative) {
            path /= part;
            add(path, ++depth, true);
        }
    const int current = static_cast<int>(folder_rows_.size()) - 1;
    for (const auto& sub : file_system_.list_subfolders(folder))
        add(folder / sub, depth + 1, false);
    SendMessageW(w, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w, nullptr, TRUE);
    syncing_ = false;
}

void MainFrame::sync_menus() {
    const auto check = [&](ControlId id) {
        const MenuItem& item = model_.menu_item(id);
        CheckMenuItem(menu_, kMenuBase + static_cast<int>(id),
                      MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
    };
    for (const auto& item : kWidthItems) check(item.item);
    EnableMenuItem(
        menu_, 1,
        MF_BYPOSITION | (model_.menu_item(ControlId::set_dat).enabled ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu_, kMenuBase + static_cast<int>(ControlId::modosu),
        MF_BYCOMMAND | (model_.menu_item(ControlId::modosu).enabled ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(window_);
}

void MainFrame::control_changed(ControlId id) {
    const MainWindowState& s = model_.state();
    syncing_ = true;
    switch (id) {
        case ControlId::Text1:
        case ControlId::Text2:
        case ControlId::Text3:
        case ControlId::Text4:
        case ControlId::Text5:
        case ControlId::Text6:
            syncing_ = false;
            sync_text(id);
            break;
        case ControlId::Label1:
        case ControlId::Label2:
        case ControlId::Label3:
        case ControlId::Label5:
        case ControlId::Label8:
            SetWindowTextW(control(id), wide(model_.label(id).caption).c_str());
            if (id == ControlId::Label3) {
                // The folder label sizes itself to its text on one line.
                HDC dc = GetDC(control(id));
                HGDIOBJ old = SelectObject(
                    dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control(id), WM_GETFONT, 0, 0)));
                SIZE size{};
                const std::wstring text = wide(s.Label3.caption);
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                SelectObject(dc, old);
                ReleaseDC(control(id), dc);
                SetWindowPos(control(id), nullptr, 0, 0, size.cx + 2, size.cy,
                             SWP_NOMOVE | SWP_NOZORDER);
            }
            break;
        case ControlId::Command1:
            SetWindowTextW(control(id), wide(s.Command1.caption).c_str());
            break;
        case ControlId::Option1:
        case ControlId::Option2:
            SendMessageW(control(ControlId::Option1), BM_SETCHECK,
                         s.Option1.value ? BST_CHECKED : BST_UNCHECKED, 0);
            SendMessageW(control(ControlId::Option2), BM_SETCHECK,
                         s.Option2.value ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlId::Combo1: {
            HWND combo = control(id);
            SendMessageW(combo, CB_RESETCONTENT, 0, 0);
            for (const auto& item : s.Combo1.items)
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item).c_str()));
            SetWindowTextW(combo, wide(s.Combo1.text).c_str());
            break;
        }
        case ControlId::Drive1:
            syncing_ = false;
            sync_drives();
            break;
        case ControlId::Dir1:
            syncing_ = false;
            sync_folders();
            break;
        case ControlId::Line1:
            SetWindowPos(control(id), nullptr, px(s.Line1.x1), px(s.Line1.y1),
                         px(s.Line1.x2) - px(s.Line1.x1), 1, SWP_NOZORDER);
            break;
        case ControlId::maindisp:
            SetWindowPos(window_, nullptr, static_cast<int>(s.window.left * dpi_ / 1440),
                         static_cast<int>(s.window.top * dpi_ / 1440), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            break;
        default:
            syncing_ = false;
            sync_menus();
            break;
    }
    syncing_ = false;
}

void MainFrame::rows_appended(ControlId list, std::size_t first, std::size_t count) {
    HWND w = control(list);
    const auto& items =
        list == ControlId::List1 ? model_.state().List1.items : model_.state().List2.items;
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    for (std::size_t i = first; i < first + count && i < items.size(); ++i)
        SendMessageW(w, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(wide(display_name(items[i])).c_str()));
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w, nullptr, TRUE);
}

void MainFrame::row_removed(ControlId list, std::size_t row) {
    SendMessageW(control(list), LB_DELETESTRING, row, 0);
    if (const auto it = file_lists_.find(list); it != file_lists_.end())
        it->second->row_removed(static_cast<int>(row));
}

void MainFrame::list_cleared(ControlId list) {
    SendMessageW(control(list), LB_RESETCONTENT, 0, 0);
    if (const auto it = file_lists_.find(list); it != file_lists_.end()) it->second->cleared();
}

void MainFrame::focus_changed(ControlId id) {
    if (HWND w = control(id)) SetFocus(w);
}

void MainFrame::run_state_changed(bool running) {
    pump_.set_running(running);
}

}  // namespace kronabel
