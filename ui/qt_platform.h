#pragma once

// The Qt side of the platform interfaces the window logic calls.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "core/native_name.h"

#include "core/dialogs.h"
#include "core/event_pump.h"
#include "core/help_engine.h"
#include "core/screen.h"
#include "input_blocker.h"

class QMessageBox;

namespace kronabel {

// Takes the style's icons off a message box's buttons: they show their
// texts only.
void plain_buttons(QMessageBox& box);
// Makes the box at least as wide as its title needs.
void wide_enough_for_title(QMessageBox& box);

// Real message boxes, owned by the main window.
class QtDialogs final : public Dialogs {
  public:
    explicit QtDialogs(InputBlocker& blocker) : blocker_(blocker) {}
    void set_parent(QWidget* parent) { parent_ = parent; }
    Answer show(const Message& message) override;

  private:
    InputBlocker& blocker_;
    QPointer<QWidget> parent_;
};

// Brings the window up to date before each message box, whichever
// dialogs show it, so that the box never hides a stale progress line.
class DialogsAfterRepaint final : public Dialogs {
  public:
    DialogsAfterRepaint(Dialogs& inner, std::function<void()> repaint)
        : inner_(inner), repaint_(std::move(repaint)) {}
    Answer show(const Message& message) override {
        repaint_();
        return inner_.show(message);
    }

  private:
    Dialogs& inner_;
    std::function<void()> repaint_;
};

// Lets pending events run: repaints and the like. User input is dropped
// by the blocker while a run is in progress. Asked after each file of a
// run, they run at most once a frame of the screen (as often as anyone can
// see the window change), and at once after a pause.
class QtEventPump final : public EventPump {
  public:
    void run_pending() override;
    void run_pending_between_files() override;

  private:
    std::chrono::steady_clock::time_point last_{};
};

class QtScreen final : public Screen {
  public:
    int width_twips() override;
    int height_twips() override;
};

// The help request. On Windows the help engine shows the file's contents
// page for the main window; elsewhere a file found beside the program or
// in its installed data folder goes to the desktop's default opener.
class QtHelpEngine final : public HelpEngine {
  public:
    // Where a help file of that name is, from the folder the program runs
    // from; none when there is no such file.
    using Finder = std::function<std::optional<NativePath>(const std::string& name,
                                                           const NativePath& program_folder)>;
    explicit QtHelpEngine(Finder find) : find_(std::move(find)) {}
    void set_owner(QWidget* owner) { owner_ = owner; }
    void show_contents(const std::string& file_name) override;

  private:
    Finder find_;
    QPointer<QWidget> owner_;
};

}  // namespace kronabel
