#pragma once

namespace kronabel {

enum class WindowId { maindisp, help_m, howto_use };

// Opens and closes the program's windows.
class Windows {
  public:
    virtual ~Windows() = default;
    // Opens the window modally; returns when it has closed.
    virtual void open_modal(WindowId window) = 0;
    // Closes the window if it is open; does nothing otherwise.
    virtual void close(WindowId window) = 0;
};

}  // namespace kronabel
