// Kronabel: gives the files of one folder consecutive names.
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "app/application.h"
#include "core/messages.h"
#include "core/recovery_message.h"
#include "platform/posix_drives.h"
#include "platform/rename_journal.h"
#include "platform/single_instance.h"
#include "ui/qt_platform.h"
#include "ui/state_dump.h"

namespace {

// The folder Kronabel starts in: the process's own, or FOLDER of
// `kronabel FOLDER` (as a file manager's "Open with" starts it) where that
// can be entered, exactly as if started there. `argument` is FOLDER made
// absolute; an empty argument is none.
std::filesystem::path start_folder(int argc, char** argv, std::filesystem::path& argument,
                                   bool& argument_used) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    if (ec) folder = "/";
    argument_used = false;
    if (argc > 1 && *argv[1]) {
        argument = std::filesystem::absolute(argv[1], ec);
        const auto given = std::filesystem::canonical(argv[1], ec);
        if (!ec && std::filesystem::is_directory(given, ec) && access(given.c_str(), X_OK) == 0) {
            folder = given;
            argument_used = true;
        }
    }
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kronabel::prepare_application();

    // One instance per user; the lock lives as long as this process.
    const kronabel::SingleInstance instance;
    if (instance.another_is_running() || instance.unguarded()) {
        QMessageBox box(QMessageBox::Critical,
                        QString::fromUtf8(kronabel::text::kAlreadyRunningTitle),
                        QString::fromUtf8(instance.unguarded() ? kronabel::text::kNoInstanceLock
                                                               : kronabel::text::kAlreadyRunning),
                        QMessageBox::Ok);
        kronabel::plain_buttons(box);
        kronabel::wide_enough_for_title(box);
        box.exec();
        return 0;
    }
    // Later starts ask the socket who holds it.
    std::unique_ptr<QSocketNotifier> asked;
    if (instance.socket_fd() >= 0) {
        asked = std::make_unique<QSocketNotifier>(instance.socket_fd(), QSocketNotifier::Read);
        QObject::connect(asked.get(), &QSocketNotifier::activated,
                         [&instance] { instance.answer_pending(); });
    }
    bool argument_used = false;
    std::filesystem::path argument;
    const auto folder = start_folder(argc, argv, argument, argument_used);
    // Nothing of the program holds a folder between runs, so that the card
    // it was started on can be ejected while the window shows it.
    if (chdir("/") != 0) {
        // The working folder stays; nothing depends on it.
    }
    // Renames that a kill, a card pulled out or a power cut interrupted
    // are put right first; the journals live in the user's state folder.
    kronabel::Application::Options options;
    options.journal_folder = kronabel::journal_folder();
    std::vector<kronabel::UnprovenFinding> findings;
    if (!options.journal_folder->empty())
        findings = kronabel::untold(*options.journal_folder,
                                    kronabel::recover_interrupted_renames(*options.journal_folder));
    options.drives = std::make_unique<kronabel::PosixDrives>(folder);
    kronabel::Application kronabel(std::move(options));
    kronabel.show();
    // What the windows show, on request, for tests on a real display.
    kronabel::serve_state_dump(kronabel.form());
    // What recovery could not prove its own, told once.
    for (const auto& finding : findings) {
        QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kronabel::text::kTitle),
                        QString::fromUtf8(kronabel::unproven_text(finding.folder, finding.names)),
                        QMessageBox::Ok, &kronabel.form());
        kronabel::plain_buttons(box);
        box.exec();
    }
    // A folder that cannot be entered opens as if chosen in the folder list.
    if (!argument.empty() && !argument_used) kronabel.open_from_command_line(argument);
    return QApplication::exec();
}
