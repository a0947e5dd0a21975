#pragma once

// Answers a real modal window: waits for it to appear, then presses one of
// its buttons. A test fails when the window never appears.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kronabel::testing {

// Calls `act` with the next modal widget once it is shown (from within its
// event loop). Returns a flag that tells whether it ran.
inline std::shared_ptr<bool> when_modal_shown(std::function<void(QWidget*)> act,
                                              int timeout_ms = 5000) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, done, act, started, timeout_ms] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *done = true;
            act(modal);
        } else if (started->elapsed() > timeout_ms) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return done;
}

// Presses the button of a message box whose text is `label`.
inline void press(QWidget* modal, const QString& label) {
    for (auto* button : modal->findChildren<QAbstractButton*>())
        if (button->text().remove(QLatin1Char('&')).contains(label)) return button->click();
    ADD_FAILURE() << "no button " << label.toStdString();
}

}  // namespace kronabel::testing
