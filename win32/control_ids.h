#pragma once

namespace kronabel {

// The child window id of a control of the main window is its ControlId
// plus this; the id of a menu item its ControlId plus the menu base.
inline constexpr int kWin32ControlBase = 100;
inline constexpr int kWin32MenuBase = 1000;

}  // namespace kronabel
