/*
 * Shows a run's summary and rows in a modal dialog built in memory, without a resource.
 * run_details_window keeps a DetailsDialog on its stack and passes its address through the dialog
 * call; proc stores that address in the window and forwards messages to handle. WM_INITDIALOG
 * makes the controls, sizes the window and selects a row, which needs the finished layout. From
 * then on the list pulls text and colour through notify, and WM_SIZE places the controls again.
 */
#include "details_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/messages.h"
#include "wide.h"

namespace kronabel {

namespace {

constexpr int kSummaryId = 1001;
constexpr int kRowsId = 1002;
// The share of the screen's free area the window opens at, in percent.
constexpr int kScreenShare = 70;
// How many of the rows with the most characters are measured for the
// widest: a few, since characters differ in width.
constexpr std::size_t kMeasured = 64;
// Marked rows are drawn in this colour.
constexpr COLORREF kStopColour = RGB(0xC0, 0, 0);

// The window holds this object's address, so the object must outlive the dialog. The child windows
// go with the dialog, but WM_SETFONT hands over no ownership, so the font is deleted by the
// destructor, and a copy would delete it twice.
class DetailsDialog {
  public:
    explicit DetailsDialog(std::shared_ptr<const RunDetails> details)
        : details_(std::move(details)) {}
    ~DetailsDialog() {
        if (font_) DeleteObject(font_);
    }
    DetailsDialog(const DetailsDialog&) = delete;
    DetailsDialog& operator=(const DetailsDialog&) = delete;

    static INT_PTR CALLBACK proc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
        // Messages sent before WM_INITDIALOG find no pointer and get FALSE, which leaves them to
        // the default handling.
        if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, l);
        auto* self = reinterpret_cast<DetailsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        return self ? self->handle(dialog, message, w, l) : FALSE;
    }

  private:
    INT_PTR handle(HWND dialog, UINT message, WPARAM w, LPARAM l) {
        switch (message) {
            case WM_INITDIALOG:
                build(dialog);
                return FALSE;  // the focus is in the list already
            case WM_SIZE:
                lay_out();
                return TRUE;
            case WM_GETMINMAXINFO: {
                auto* info = reinterpret_cast<MINMAXINFO*>(l);
                const UINT dpi = GetDpiForWindow(dialog);
                info->ptMinTrackSize = {MulDiv(320, static_cast<int>(dpi), 96),
                                        MulDiv(200, static_cast<int>(dpi), 96)};
                return TRUE;
            }
            case WM_COMMAND:
                // Escape and the title bar's close box arrive as IDCANCEL, which is also the Close
                // button's id, so they all end here.
                if (LOWORD(w) == IDCANCEL || LOWORD(w) == IDOK) EndDialog(dialog, IDCANCEL);
                return TRUE;
            case WM_NOTIFY:
                return notify(dialog, *reinterpret_cast<NMHDR*>(l));
            default:
                return FALSE;
        }
    }

    INT_PTR notify(HWND dialog, NMHDR& header) {
        if (header.idFrom != kRowsId) return FALSE;
        if (header.code == LVN_GETDISPINFOW) {
            auto& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
            if ((item.mask & LVIF_TEXT) && item.iItem >= 0 &&
                static_cast<std::size_t>(item.iItem) < details_->size()) {
                // The text stays here until the next row is asked for, so a
                // row of any length is shown whole.
                text_ = wide(details_->row_text(static_cast<std::size_t>(item.iItem)));
                item.pszText = text_.data();
            }
            return TRUE;
        }
        if (header.code == NM_CUSTOMDRAW) {
            auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
            LRESULT result = CDRF_DODEFAULT;
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
                // Without this answer the list sends no CDDS_ITEMPREPAINT, and no row could be
                // coloured.
                result = CDRF_NOTIFYITEMDRAW;
            } else if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
                       draw.nmcd.dwItemSpec < details_->size() &&
                       details_->row(draw.nmcd.dwItemSpec).stop != Stop::None) {
                draw.clrText = kStopColour;
                result = CDRF_NEWFONT;
            }
            // A dialog procedure's return value only says that the message was handled; the answer
            // itself reaches the list through DWLP_MSGRESULT.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
            return TRUE;
        }
        return FALSE;
    }

    // The font comes before the controls and the measuring that use it, and the list gets its
    // column and row count before a row can be selected. The controls start at zero size and get
    // their places from lay_out.
    void build(HWND dialog) {
        dialog_ = dialog;
        SetWindowTextW(dialog, wide(text::kDetailsTitle).c_str());
        const UINT dpi = GetDpiForWindow(dialog);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
            font_ = CreateFontIndirectW(&metrics.lfMessageFont);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        summary_ = CreateWindowExW(0, L"STATIC", wide(details_->summary()).c_str(),
                                   WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                   dialog, reinterpret_cast<HMENU>(kSummaryId), instance, nullptr);
        // LVS_OWNERDATA makes the list keep a row count but no texts. Report view needs a column
        // even with its header hidden.
        rows_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                    LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
                                0, 0, 0, 0, dialog, reinterpret_cast<HMENU>(kRowsId), instance,
                                nullptr);
        close_ = CreateWindowExW(0, L"BUTTON", wide(text::kDetailsClose).c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
                                 dialog, reinterpret_cast<HMENU>(IDCANCEL), instance, nullptr);
        for (HWND w : {summary_, rows_, close_})
            SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SendMessageW(rows_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        // The list does not widen the column by itself; at 144 DPI a widest text of 600 pixels
        // gives 636.
        column.cx = widest_row() + MulDiv(24, static_cast<int>(dpi), 96);
        SendMessageW(rows_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        SendMessageW(rows_, LVM_SETITEMCOUNT, static_cast<WPARAM>(details_->size()),
                     LVSICF_NOINVALIDATEALL);

        // 70 % of the free area of the owner's screen, in its middle.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // GetParent gives a popup's owner; with no owner the dialog's own monitor is taken.
        GetMonitorInfoW(MonitorFromWindow(GetParent(dialog) ? GetParent(dialog) : dialog,
                                          MONITOR_DEFAULTTONEAREST),
                        &monitor);
        const RECT& free = monitor.rcWork;
        // A free area of 1920 by 1040 gives 1344 by 728, set in by 288 and 156 from its corner.
        // The corner is added because another monitor's area need not start at 0.
        const int width = MulDiv(free.right - free.left, kScreenShare, 100);
        const int height = MulDiv(free.bottom - free.top, kScreenShare, 100);
        SetWindowPos(dialog, nullptr, free.left + (free.right - free.left - width) / 2,
                     free.top + (free.bottom - free.top - height) / 2, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Done before the choice of row, which reads how many rows fit the list's final height.
        lay_out();
        choose_first_stop();
        SetFocus(rows_);
    }

    int widest_row() const {
        const HDC dc = GetDC(rows_);
        // A DC from GetDC does not carry the font set by WM_SETFONT, so it is selected here for
        // the widths to match, and the old one is put back before the release.
        const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        int widest = 0;
        for (const std::size_t k : details_->longest_rows(kMeasured)) {
            const std::wstring text = wide(details_->row_text(k));
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        SelectObject(dc, old);
        ReleaseDC(rows_, dc);
        return widest;
    }

    void lay_out() {
        // WM_SIZE can arrive before build has made the list.
        if (!rows_) return;
        RECT client;
        GetClientRect(dialog_, &client);
        const int dpi = static_cast<int>(GetDpiForWindow(dialog_));
        const int margin = MulDiv(8, dpi, 96), button_width = MulDiv(88, dpi, 96),
                  button_height = MulDiv(26, dpi, 96);
        const int width = std::max(0, static_cast<int>(client.right) - 2 * margin);
        // The summary takes the lines its text wraps to at this width.
        RECT text{0, 0, width, 0};
        const HDC dc = GetDC(summary_);
        const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        const std::wstring summary = window_text(summary_);
        // DT_CALCRECT draws nothing and sets text.bottom to the wrapped height. DT_NOPREFIX
        // matches the control's SS_NOPREFIX, so both treat an ampersand alike.
        DrawTextW(dc, summary.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(summary_, dc);
        const int summary_height = static_cast<int>(text.bottom);
        MoveWindow(summary_, margin, margin, width, summary_height, TRUE);
        const int rows_top = 2 * margin + summary_height;
        const int button_top = static_cast<int>(client.bottom) - margin - button_height;
        // The list takes what is left between summary and button: at 96 DPI, a client height of
        // 600 and a 40-pixel summary give a top of 56, a button at 566 and 502 pixels of rows. A
        // window too low for all three gives 0, not a negative height.
        MoveWindow(rows_, margin, rows_top, width, std::max(0, button_top - margin - rows_top),
                   TRUE);
        MoveWindow(close_, static_cast<int>(client.right) - margin - button_width, button_top,
                   button_width, button_height, TRUE);
    }

    // Chooses the first row that would stop the run (else the first row)
    // and scrolls it to the middle of the list.
    void choose_first_stop() {
        if (details_->size() == 0) return;
        const int row = details_->first_stop() ? static_cast<int>(*details_->first_stop()) : 0;
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(rows_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
        const int per_page = static_cast<int>(SendMessageW(rows_, LVM_GETCOUNTPERPAGE, 0, 0));
        // Half a page above the row: row 50 with 20 rows a page gives 40, and row 5 gives 0, the
        // start of the list.
        const int top = std::max(0, row - per_page / 2);
        RECT item{};
        item.left = LVIR_BOUNDS;
        SendMessageW(rows_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        const int now = static_cast<int>(SendMessageW(rows_, LVM_GETTOPINDEX, 0, 0));
        // LVM_SCROLL takes pixels in report view, so the distance in rows is multiplied by the
        // height of row 0.
        SendMessageW(rows_, LVM_SCROLL, 0, (top - now) * (item.bottom - item.top));
        SendMessageW(rows_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }

    std::shared_ptr<const RunDetails> details_;
    HWND dialog_ = nullptr, summary_ = nullptr, rows_ = nullptr, close_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring text_;
};

// An empty dialog template: a resizable window with a title and a system
// menu; its controls are made when it opens.
std::vector<WORD> dialog_template() {
    // DLGTEMPLATE is 18 bytes, so 9 words, and each of the 3 zero words after it is one empty
    // field. Without DS_SETFONT no font data follows them.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    auto* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_CENTER;
    t->cdit = 0;
    t->cx = 300;
    t->cy = 200;
    // No menu, the standard dialog class, an empty title (set at open).
    return words;
}

}  // namespace

void run_details_window(HWND owner, std::shared_ptr<const RunDetails> details) {
    // The list view's window class must be registered before build creates one.
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    DetailsDialog dialog(std::move(details));
    const std::vector<WORD> words = dialog_template();
    // This call does not return while the dialog is up, so dialog and words stay alive as long as
    // the window uses them.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                            &DetailsDialog::proc, reinterpret_cast<LPARAM>(&dialog));
}

}  // namespace kronabel
