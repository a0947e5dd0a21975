#pragma once

// What the parts of the main window share: the ids of its controls and
// menu items, and the rows chosen in its lists.

#include <windows.h>

#include <vector>

#include "control_ids.h"
#include "layout/main_layout.h"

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

inline int id_of(ControlId id) {
    return kControlBase + static_cast<int>(id);
}

inline const ControlLayout* layout_of(ControlId id) {
    for (const auto& c : kMainLayout)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace kronabel::main_frame
