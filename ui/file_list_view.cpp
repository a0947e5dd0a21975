#include "file_list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace kronabel {

FileListView::FileListView(QWidget* parent) : WholeFrame<QListView>(parent) {
    setUniformItemSizes(true);
    // Single selection only so that the accessible toggle action on a name
    // can choose it; nothing else selects (see selectionCommand).
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
}

void FileListView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rows_removed(first, last); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this] { drawn_since_change_ = false; });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        drawn_since_change_ = false;
        cursor_ = -1;
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileListView::choose_selected, Qt::QueuedConnection);
}

// The cursor stays on its row: the name after the one chosen slides under
// it (or, at the end, the name before).
void FileListView::rows_removed(int first, int last) {
    drawn_since_change_ = false;
    if (cursor_ < 0) return;
    if (cursor_ > last)
        cursor_ -= last - first + 1;
    else if (cursor_ >= first)
        cursor_ = first;
    const int rows = model()->rowCount();
    if (cursor_ >= rows) cursor_ = rows - 1;
    if (cursor_ >= 0 && hasFocus())
        selectionModel()->setCurrentIndex(model()->index(cursor_, 0),
                                          QItemSelectionModel::NoUpdate);
    else
        selectionModel()->clearCurrentIndex();
}

void FileListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    drawn_since_change_ = true;
    if (hasFocus() && (!model() || model()->rowCount() == 0)) {
        QStylePainter painter(viewport());
        QStyleOptionFocusRect frame;
        frame.initFrom(viewport());
        frame.rect = viewport()->rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
}

// A press on a name chooses it. The view's own handling is skipped: it
// would make the name current and start a selection or a drag.
void FileListView::press(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !drawn_since_change_) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit chosen(index.row());
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    press(event);
}

// The second press of a double click is a press like any other.
void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void FileListView::move_cursor(int row) {
    if (!model() || model()->rowCount() == 0) return;
    cursor_ = std::clamp(row, 0, model()->rowCount() - 1);
    cursor_from_focus_ = false;
    const QModelIndex index = model()->index(cursor_, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
}

// Typed letters move the cursor to the next name that begins with them;
// letters typed in quick succession make one beginning.
void FileListView::search(const QString& text) {
    if (!model() || model()->rowCount() == 0) return;
    if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    typing_.start();
    const int rows = model()->rowCount();
    const int current = cursor_;
    typed_ += text;
    // The same letter typed again steps on to the next name that begins
    // with it. A further letter of the same beginning may still fit the
    // name under the cursor; a new beginning starts at the name after it.
    const bool again =
        typed_.size() > 1 && typed_.count(typed_.front(), Qt::CaseInsensitive) == typed_.size();
    const QString beginning = again ? typed_.left(1) : typed_;
    // A cursor that only the focus's arrival put on the first name has not
    // been moved yet: a search from it begins at that name itself.
    const int after = cursor_from_focus_ ? current : current + 1;
    const int from = typed_.size() == text.size() || again ? after : std::max(current, 0);
    for (int i = 0; i < rows; ++i) {
        const int row = (from + i) % rows;
        if (model()->index(row, 0).data().toString().startsWith(beginning, Qt::CaseInsensitive))
            return move_cursor(row);
    }
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() == Qt::ControlModifier;
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    const int current = cursor_;
    const int page = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(0)) - 1);
    const int rows = model() ? model()->rowCount() : 0;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            event->accept();
            if (control) {
                const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left;
                move_cursor(current < 0 ? 0 : current + (up ? -1 : 1));
            } else if (plain && rows > 0) {
                // After each move no name is chosen: the choice starts at
                // the top.
                emit chosen(0);
            }
            return;
        case Qt::Key_Home:
            event->accept();
            return move_cursor(0);
        case Qt::Key_End:
            event->accept();
            return move_cursor(rows - 1);
        case Qt::Key_PageUp:
            event->accept();
            return move_cursor(current < 0 ? 0 : current - page);
        case Qt::Key_PageDown:
            event->accept();
            return move_cursor(current < 0 ? 0 : current + page);
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            if (current >= 0 && current < rows) emit chosen(current);
            return;
        default:
            if (plain || event->modifiers() == Qt::ShiftModifier) {
                const QString text = event->text();
                if (!text.isEmpty() && text.at(0).isPrint()) {
                    event->accept();
                    return search(text);
                }
            }
            QWidget::keyPressEvent(event);
    }
}

// The accessible toggle action selects a name: that is a choice. Nothing
// else here selects, and the selection never stays.
void FileListView::choose_selected() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    selectionModel()->clearSelection();
    if (!selected.isEmpty()) emit chosen(selected.first().row());
}

// The focus shows at once: arriving by the keyboard or with the window,
// it puts the cursor on the first name (choosing nothing); an empty list
// draws a focus frame instead. A press of the mouse chooses, and brings no
// cursor. The cursor goes when the focus leaves, so that only the control
// with the focus reports it.
void FileListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    cursor_ = -1;
    if (!selectionModel()) return;
    selectionModel()->clearCurrentIndex();
    if (event->reason() == Qt::MouseFocusReason) return;
    move_cursor(0);
    cursor_from_focus_ = cursor_ == 0;
}

void FileListView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    cursor_ = -1;
    cursor_from_focus_ = false;
    if (selectionModel()) selectionModel()->clearCurrentIndex();
}

}  // namespace kronabel
