#pragma once

// The real main window on a temporary start folder, with message boxes
// answered through the fake dialogs unless a test asks for real ones.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <functional>

#include "app/application.h"
#include "platform/posix_drives.h"
#include "support/fakes.h"
#include "support/modal.h"
#include "support/temp_folder.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kronabel::testing {

struct WindowFixture {
    TempFolder dir;
    FakeDialogs dialogs;
    std::unique_ptr<Application> app;
    PhotoReader* photos = nullptr;  // the photos' reader; none: exiv2

    void open(const std::vector<std::string>& files, bool real_dialogs = false) {
        dir.write_all(files);
        Application::Options options;
        if (!real_dialogs) options.dialogs = &dialogs;
        options.photos = photos;
        options.drives = std::make_unique<PosixDrives>(std::vector<Drive>{{"/", "/"}}, dir.path());
        app = std::make_unique<Application>(std::move(options));
        app->show();
        QApplication::setActiveWindow(&app->form());
        QCoreApplication::processEvents();
    }
    const MainWindowState& s() const { return app->model().state(); }
    // Lets events run until `done` holds, for at most a minute; whether it
    // came to hold.
    static bool wait_until(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 60000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return true;
    }
    template <typename W = QWidget>
    W* widget(ControlId id) const {
        return qobject_cast<W*>(app->form().control(id));
    }
    QListView* list(ControlId id) const { return widget<QListView>(id); }
    std::vector<std::string> shown(ControlId id) const {
        std::vector<std::string> out;
        auto* model = list(id)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out.push_back(model->index(r, 0).data().toString().toStdString());
        return out;
    }
    // Clicks the row that shows `name`.
    void click_name(ControlId id, const std::string& name) {
        QListView* view = list(id);
        const auto names = shown(id);
        const int row =
            static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        ASSERT_LT(row, static_cast<int>(names.size())) << name;
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCoreApplication::processEvents();
    }
    void click(ControlId id) { QTest::mouseClick(widget(id), Qt::LeftButton); }
    // Types as a keyboard would; characters beyond Latin-1 arrive as the
    // text of their key events, as an input method delivers them.
    void type(ControlId id, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(widget(id), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget(id), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
};

}  // namespace kronabel::testing
