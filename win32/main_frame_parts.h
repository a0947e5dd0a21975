#pragma once

// What the parts of the main window share: the ids of its controls and
// menu items, and the rows chosen in its lists.

#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

#include "control_ids.h"
#include "core/native_name.h"
#include "layout/main_layout.h"
#include "wide.h"

namespace kronabel::main_frame {

inline constexpr wchar_t kClass[] = L"KronabelMain";
inline constexpr int kControlBase = kWin32ControlBase;
inline constexpr int kMenuBase = kWin32MenuBase;
// Posted to the window once it is shown.
inline constexpr UINT kShown = WM_APP + 1;

// The row chosen in a list box or a drop-down (-1 for none).
inline int chosen_row(HWND box, UINT get_selection) {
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

// The text of row `row` of a drop-down.
inline std::wstring combo_row_text(HWND box, int row) {
    const auto length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(row),
                                                      reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// A folder list row's text: the folder's name, and for a drive's root the
// drive ("C:"), as Explorer names it.
inline std::wstring folder_row_text(const NativePath& folder) {
    if (!folder.filename().empty()) return wide(display_name(folder.filename()));
    std::wstring drive = folder.root_name().native();
    if (!drive.empty()) drive[0] = static_cast<wchar_t>(std::towupper(drive[0]));
    return drive;
}

inline int id_of(ControlId id) {
    return kControlBase + static_cast<int>(id);
}

inline const ControlLayout* layout_of(ControlId id) {
    for (const auto& c : kMainLayout)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace kronabel::main_frame
