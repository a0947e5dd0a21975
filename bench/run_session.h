#pragma once

// A window model with every photo of a folder selected, ready for the
// start button, on a platform's own file system and drives: what the
// benchmarks of whole runs time.

#include <memory>
#include <utility>
#include <vector>

#include "core/main_window.h"
#include "platform/error_numbers.h"
#include "quiet_platform.h"

namespace kronabel::bench {

template <typename Files, typename PlatformDrives, typename Pump = NoPump>
class RunSession {
  public:
    // The file system made of `files` (a journal folder, for one).
    template <typename... Args>
    explicit RunSession(Args&&... files) : files_(std::forward<Args>(files)...) {}
    // The photos "*.JPG" of `folder` on `drive`, all chosen, base name
    // "photo"; the letters pattern where `letters`.
    void prepare(const Drive& drive, const NativePath& folder, bool letters = false) {
        drives_ = std::make_unique<PlatformDrives>(std::vector<Drive>{drive}, folder);
        model_ = std::make_unique<MainWindow>(
            Platform{dialogs_, files_, *drives_, errors_, pump_, windows_, help_, screen_});
        model_->maindisp_Load();
        model_->user_chooses_pattern(2);  // *.JPG
        model_->user_clicks(ControlId::Command2);
        model_->user_edits_text(ControlId::Text2, "photo");
        if (letters) model_->user_chooses_option(ControlId::Option2);
    }
    void start() { model_->user_clicks(ControlId::Command4); }

  private:
    Yes dialogs_;
    Files files_;
    StandardErrorTexts errors_;
    Pump pump_;
    NoWindows windows_;
    NoHelp help_;
    FixedScreen screen_;
    std::unique_ptr<PlatformDrives> drives_;
    std::unique_ptr<MainWindow> model_;
};

}  // namespace kronabel::bench
