// Whole numeric and alphabetic runs through the window model on a real
// folder, against a bare renameat2 loop over the same number of files.
#include <memory>

#include "bench_util.h"
#include "core/main_window.h"
#include "platform/error_numbers.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "quiet_platform.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

// A window model with every listed name of `folder` selected, ready for
// the start button.
class Session {
  public:
    void prepare(const Folder& folder, int count, bool letters) {
        fill_images(folder, count);
        drives_ = std::make_unique<PosixDrives>(std::vector<Drive>{{"/", "/"}}, folder.path());
        model_ = std::make_unique<MainWindow>(
            Platform{dialogs_, fs_, *drives_, errors_, pump_, windows_, help_, screen_});
        model_->maindisp_Load();
        model_->user_chooses_pattern(2);  // *.JPG
        model_->user_clicks(ControlId::Command2);
        model_->user_edits_text(ControlId::Text2, "photo");
        if (letters) model_->user_chooses_option(ControlId::Option2);
    }
    void start() { model_->user_clicks(ControlId::Command4); }

  private:
    Yes dialogs_;
    PosixFileSystem fs_;
    StandardErrorTexts errors_;
    NoPump pump_;
    NoWindows windows_;
    NoHelp help_;
    FixedScreen screen_;
    std::unique_ptr<PosixDrives> drives_;
    std::unique_ptr<MainWindow> model_;
};

void bench_run(const char* name, int count, bool letters) {
    Folder folder;
    Session session;
    compare(
        name, 5, [&] { fill_images(folder, count); }, [&] { bare_renames(folder, count); },
        [&] { session.prepare(folder, count, letters); }, [&] { session.start(); });
}

}  // namespace

int main() {
    bench_run("numeric_run_vs_renameat2", 32767, false);
    bench_run("alphabetic_run_vs_renameat2", 17500, true);
}
