// Kronabel: gives the files of one folder consecutive names.
#include <QApplication>
#include <QMessageBox>

#include "core/messages.h"
#include "platform/single_instance.h"
#include "ui/application.h"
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
    kronabel::Application kronabel;
    kronabel.show();
    return QApplication::exec();
}
