#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/main_window.h"
#include "platform/error_numbers.h"
#include "platform/exiv2_photo_reader.h"
#include "platform/native_platform.h"
#include "ui/app_windows.h"
#include "ui/background_photo_reader.h"
#include "ui/input_blocker.h"
#include "ui/main_form.h"
#include "ui/qt_platform.h"

namespace kronabel {

// Loads Qt's Japanese texts and registers the substitute fonts. Call once
// after the QApplication exists.
void prepare_application();

// The program: the native platform, the window model and the main window,
// wired together.
class Application {
  public:
    struct Options {
        Dialogs* dialogs = nullptr;      // default: real message boxes
        std::unique_ptr<Drives> drives;  // default: the mounted volumes
        // The private folder of the rename journal; none: no journal,
        // empty: one is needed and there is none.
        std::optional<std::string> journal_folder;
        PhotoReader* photos = nullptr;  // default: exiv2
    };
    Application();
    explicit Application(Options options);

    MainWindow& model() { return model_; }
    MainForm& form() { return form_; }
    AppWindows& windows() { return windows_; }
    // Runs maindisp Load and shows the window, not modal.
    void show();
    // Opens a folder given on the command line, as a drop would: a file
    // stands for its folder.
    void open_from_command_line(const NativePath& path);

  private:
    InputBlocker blocker_;
    QtDialogs qt_dialogs_{blocker_};
    DialogsAfterRepaint dialogs_;
    NativeFileSystem file_system_;
    std::unique_ptr<Drives> drives_;
    StandardErrorTexts error_texts_;
    QtEventPump event_pump_;
    AppWindows windows_;
    QtHelpEngine help_;
    QtScreen screen_;
    Exiv2PhotoReader exiv2_;
    PhotoReader& photos_;
    // The listing's dates are read off the window's thread.
    BackgroundPhotoReader listing_photos_{photos_};
    MainWindow model_;
    MainForm form_;
};

}  // namespace kronabel
