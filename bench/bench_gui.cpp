// The real main window, offscreen: a numeric run of 32,767 files against a
// bare renameat2 loop, and "→" with 32,767 names against 4,096 names.
#include <QApplication>

#include "app/application.h"
#include "bench_util.h"
#include "platform/posix_drives.h"
#include "quiet_platform.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

class Window {
  public:
    // The window listing `folder` with the pattern "*.JPG".
    void open(const Folder& folder) {
        app_.reset();
        Application::Options options;
        options.dialogs = &yes_;
        options.drives =
            std::make_unique<PosixDrives>(std::vector<Drive>{{"/", "/"}}, folder.path());
        app_ = std::make_unique<Application>(std::move(options));
        app_->show();
        app_->model().user_chooses_pattern(2);
        QCoreApplication::processEvents();
    }
    MainWindow& model() { return app_->model(); }

  private:
    Yes yes_;
    std::unique_ptr<Application> app_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    prepare_application();
    Folder folder;
    Window window;

    const int files = 32767;
    compare(
        "gui_run_vs_renameat2", 3, [&] { fill_images(folder, files); },
        [&] { bare_renames(folder, files); },
        [&] {
            fill_images(folder, files);
            window.open(folder);
            window.model().user_clicks(ControlId::Command2);
            window.model().user_edits_text(ControlId::Text2, "photo");
        },
        [&] { window.model().user_clicks(ControlId::Command4); });

    // "→" moves every candidate: 8 times the names should take about 8
    // times as long.
    const auto transfer = [&](int count) {
        return best_of(
            3,
            [&] {
                fill_images(folder, count);
                window.open(folder);
            },
            [&] {
                window.model().user_clicks(ControlId::Command2);
                QCoreApplication::processEvents();
            });
    };
    const double small = transfer(4096);
    const double large = transfer(32767);
    print_ratio("transfer_all_scaling", large, small);
}
