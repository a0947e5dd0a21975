/*
 * Answers the window logic's requests with Qt calls and turns the results back into the program's
 * own types. A message box is built in a fixed order, since the icon and width helpers work on the
 * buttons and title it has by then, and it then runs modally. Event pumping shares one time stamp,
 * so that the call made between files can skip work that was done moments ago. Screen sizes are
 * given in twips, and help goes to the system.
 */
#include "qt_platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QUrl>
#include <filesystem>

#include "details_window.h"
#include "qt_text.h"
#include "twips.h"

namespace kronabel {

// Reaches just the buttons the box has now, so it must come after the standard buttons and the
// details button are added.
void plain_buttons(QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
}

// Measures the title already set on the box: one 200 pixels wide asks for 320. A box whose layout
// is not a grid keeps its width.
void wide_enough_for_title(QMessageBox& box) {
    // A box sizes itself to its text; a short text would leave its title
    // cut in the title bar, beside the window manager's buttons.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    constexpr int kTitleBarButtons = 120;
    const int width = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    // The spacer has no height and spans all columns of a new last row, so it widens the grid
    // without moving the text or buttons. The layout owns it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

Answer QtDialogs::show(const Message& message) {
    // Input that arrived during a run is dropped now, while the main
    // window still has the focus, so that it cannot answer this box.
    if (blocker_.active()) QCoreApplication::processEvents();
    QMessageBox box(parent_);
    box.setWindowTitle(qs(message.title));
    // Characters such as < and & in a file name are shown as they are, not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(lines(message.text));
    box.setIcon(message.icon == Icon::Question   ? QMessageBox::Question
                : message.icon == Icon::Critical ? QMessageBox::Critical
                                                 : QMessageBox::NoIcon);
    if (message.buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.default_button == Answer::Yes ? QMessageBox::Yes
                                                                   : QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    if (message.details) add_details_button(box, message.details);
    plain_buttons(box);
    wide_enough_for_title(box);
    const int pressed = box.exec();
    if (message.buttons == Buttons::Ok) return Answer::Ok;
    // Closing the box in any way other than Yes counts as No.
    return pressed == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtEventPump::run_pending() {
    QCoreApplication::processEvents();
    // Taken after the events have run, so the time they needed does not count towards the next
    // frame.
    last_ = std::chrono::steady_clock::now();
}

void QtEventPump::run_pending_between_files() {
    constexpr auto kFrame = std::chrono::milliseconds(16);
    // With calls 5, 10 and 17 ms after the last pumping, only the third runs events.
    if (std::chrono::steady_clock::now() - last_ >= kFrame) run_pending();
}

int QtScreen::width_twips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt gives device-independent pixels: a width of 1920 becomes 28800 twips. Without a screen
    // the result is 0, which callers must expect.
    return screen ? screen->geometry().width() * kTwipsPerPixel : 0;
}

int QtScreen::height_twips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() * kTwipsPerPixel : 0;
}

void QtHelpEngine::show_contents(const std::string& file_name) {
#ifdef _WIN32
    // The bare name in the ANSI code page; the result is not looked at.
    const QByteArray ansi = QString::fromStdString(file_name).toLocal8Bit();
    const HWND owner = owner_ ? reinterpret_cast<HWND>(owner_->winId()) : nullptr;
    [[maybe_unused]] const BOOL shown = WinHelpA(owner, ansi.constData(), HELP_CONTENTS, 0);
#else
    const auto found = find_(file_name, local_path(QCoreApplication::applicationDirPath()));
    // When the finder returns nothing, the request ends silently.
    if (found)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(native_bytes(*found))));
#endif
}

}  // namespace kronabel
