#pragma once

#include <windows.h>

namespace kronabel {

enum class SmallWindow { About, Manual };

// Builds the about or the quick manual window from the layout, shows it
// modal over `owner` (which takes no input meanwhile) and returns when it
// has closed. `open` holds the window while it is shown.
void run_small_window_modal(HWND owner, SmallWindow which, HWND& open);

}  // namespace kronabel
