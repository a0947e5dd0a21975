// The controls the window draws itself.
#include "main_frame.h"

#include "line_text.h"
#include "main_frame_parts.h"
#include "wide.h"

namespace kronabel {

using namespace main_frame;

// A button in its own colour.
void MainFrame::draw_button(const DRAWITEMSTRUCT& item) {
    // Undoes id_of: the Windows control id less kControlBase gives the ControlId. An id without an
    // entry in kMainLayout draws nothing.
    const ControlLayout* c = layout_of(static_cast<ControlId>(item.CtlID - kControlBase));
    if (!c) return;
    RECT r = item.rcItem;
    // The count comes first because brushes_[id] would add a null brush for a missing id.
    FillRect(item.hDC, &r,
             brushes_.count(c->id) ? brushes_[c->id] : GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &r, item.itemState & ODS_SELECTED ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    SetBkMode(item.hDC, TRANSPARENT);
    const std::wstring caption = window_text(item.hwndItem);
    DrawTextW(item.hDC, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item.itemState & ODS_FOCUS) {
        // This comes after the caption, since it shrinks the rectangle the text was centred in.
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
    const std::wstring text = folder_row_text(row.path);
    draw_line_text(item.hDC, r, text);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace kronabel
