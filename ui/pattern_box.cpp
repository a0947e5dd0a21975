/*
 * Takes from an editable combo box the ways in which typed text could pick or add an entry, and
 * passes its `activated` signal on as `chosen`.
 */
#include "pattern_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace kronabel {

PatternBox::PatternBox(QWidget* parent) : WheelFree<QComboBox>(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // A finished edit of the text field must not pick the item it names.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, &PatternBox::chosen);
}

bool PatternBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is swallowed before the line edit sees it; other keys take their usual way.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace kronabel
