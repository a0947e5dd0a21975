// Kronabel: gives the files of one folder consecutive names.
#include <QApplication>
#include <QMessageBox>
#include <filesystem>

#include "app/application.h"
#include "core/messages.h"
#include "platform/rename_journal.h"
#include "platform/single_instance.h"
#include "ui/qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kronabel::prepare_application();

    // One instance per user session; the lock lives as long as this
    // process.
    const kronabel::SingleInstance instance;
    if (instance.another_is_running()) {
        QMessageBox box(QMessageBox::Critical,
                        QString::fromUtf8(kronabel::text::kAlreadyRunningTitle),
                        QString::fromUtf8(kronabel::text::kAlreadyRunning), QMessageBox::Ok);
        kronabel::plain_buttons(box);
        box.exec();
        return 0;
    }
    // A rename that a kill or a card pulled out interrupted is put right
    // first; the journal lives in the lock's private folders.
    kronabel::Application::Options options;
    for (const auto& folder : instance.folders()) {
        kronabel::recover_interrupted_rename(folder + "/rename-journal");
        if (options.rename_journal.empty()) options.rename_journal = folder + "/rename-journal";
    }
    // `kronabel FOLDER` (as a file manager's "Open with" starts it) starts
    // in that folder: where the folder can be entered, exactly as if
    // started there; otherwise as if it were chosen in the folder list.
    std::error_code ec;
    const bool in_folder = argc > 1 && (std::filesystem::current_path(argv[1], ec), !ec);
    kronabel::Application kronabel(std::move(options));
    kronabel.show();
    if (argc > 1 && !in_folder) kronabel.open_from_command_line(argv[1]);
    return QApplication::exec();
}
