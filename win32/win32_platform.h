#pragma once

#include <windows.h>

#include "core/dialogs.h"
#include "core/event_pump.h"
#include "core/help_engine.h"
#include "core/screen.h"
#include "core/windows.h"

namespace kronabel {

// Message boxes through MessageBoxW: the buttons, icon and default button
// of the message. Input that arrived during a run is dropped first, so that
// it cannot answer the box.
class Win32Dialogs final : public Dialogs {
  public:
    void set_owner(HWND owner) { owner_ = owner; }
    Answer show(const Message& message) override;

  private:
    HWND owner_ = nullptr;
};

// Lets pending window messages run; while `running`, the user's input is
// dropped, not delivered and not kept.
class Win32EventPump final : public EventPump {
  public:
    void set_running(bool running) { running_ = running; }
    void run_pending() override;
    // Removes the input waiting in the queue.
    static void drop_input();

  private:
    bool running_ = false;
};

class Win32Screen final : public Screen {
  public:
    int width_twips() override;
    int height_twips() override;
};

// WinHelpA for the bare name, with the main window as owner; the outcome is
// not looked at.
class Win32Help final : public HelpEngine {
  public:
    void set_owner(HWND owner) { owner_ = owner; }
    void show_contents(const std::string& file_name) override;

  private:
    HWND owner_ = nullptr;
};

// The about and quick manual windows, modal, built anew at every opening;
// and the close of each window.
class Win32Windows final : public Windows {
  public:
    void set_main(HWND main) { main_ = main; }
    void open_modal(WindowId window) override;
    void close(WindowId window) override;

  private:
    HWND main_ = nullptr;
    HWND open_ = nullptr;
    WindowId open_id_ = WindowId::maindisp;
};

}  // namespace kronabel
