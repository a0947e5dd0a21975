// The pump a run asks after each file it renames, and the one before a
// message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <thread>

#include "support/modal.h"
#include "ui/qt_platform.h"

namespace kronabel::testing {
namespace {

TEST(QtEventPump, BetweenFilesRunsWhatWaitsAfterAPauseAndFarLessOftenThanAskedInARow) {
    QtEventPump pump;
    int delivered = 0;
    const auto post = [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { ++delivered; }, Qt::QueuedConnection);
    };
    const auto pause = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    pause();
    post();
    pump.run_pending_between_files();
    EXPECT_EQ(delivered, 1);
    post();
    pause();
    pump.run_pending_between_files();
    EXPECT_EQ(delivered, 2);
    // Asked after each of many files in a row: a frame holds a great many
    // of them.
    constexpr int kAsks = 2000;
    for (int i = 0; i < kAsks; ++i) {
        post();
        pump.run_pending_between_files();
    }
    EXPECT_LT(delivered - 2, kAsks / 2);
    // Nothing is lost: the next ask after a pause runs all that waited.
    pause();
    pump.run_pending_between_files();
    EXPECT_EQ(delivered, 2 + kAsks);
    // Asked outside a run's files (the preview before a question), they
    // run every time.
    for (int i = 0; i < 3; ++i) {
        post();
        pump.run_pending();
        EXPECT_EQ(delivered, 2 + kAsks + i + 1);
    }
}

// A box shown during a run: what waited in the queue is handled before the
// box is up, while the main window still has the focus, and is dropped
// there; the box itself takes the keyboard.
TEST(QtDialogs, DuringARunWhatWaitedGoesBeforeTheBoxAndTheBoxTakesKeys) {
    InputBlocker blocker;
    QtDialogs dialogs(blocker);
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    dialogs.set_parent(&window);
    blocker.set_active(true);
    QCoreApplication::postEvent(
        field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y")));
    bool handled = false, box_was_up = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            handled = true;
            box_was_up = QApplication::activeModalWidget() != nullptr;
        },
        Qt::QueuedConnection);
    const auto answered = when_modal_shown([](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Return);
        if (box->isVisible()) press(box, QStringLiteral("いいえ"));
    });
    const Answer answer =
        dialogs.show(Message{"続けますか", "確認", Buttons::YesNo, Icon::Question, Answer::Yes});
    EXPECT_TRUE(*answered);
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(box_was_up);
    EXPECT_EQ(field->text(), QString());
}

}  // namespace
}  // namespace kronabel::testing
