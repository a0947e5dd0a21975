/*
 * Swallows user input for the whole application while a flag is set. The filter sits on the
 * application object, so it sees each event before its receiver does; with the flag off it lets
 * everything through.
 */
#include "input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

namespace kronabel {

namespace {
bool is_user_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // A key press can also arrive as a shortcut event, so blocking the key events alone would
        // still let menu shortcuts fire.
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return true;
        default:
            // Painting, timers and the like pass, so windows keep redrawing while input is
            // blocked.
            return false;
    }
}
}  // namespace

InputBlocker::InputBlocker() {
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || !is_user_input(event->type())) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;  // reaches a widget next, and is judged there
    // True drops the event; a button inside a message box passes because its window() is the box.
    return qobject_cast<QMessageBox*>(widget->window()) == nullptr;
}

}  // namespace kronabel
