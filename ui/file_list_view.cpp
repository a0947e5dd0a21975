#include "file_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kronabel {

FileListView::FileListView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
}

// A press on a name chooses it. The view's own handling is skipped: it
// would make the name current and start a selection or a drag.
void FileListView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit chosen(index.row());
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

// The second press of a double click lands on the name that moved up into
// the place of the one just chosen, which the user has not seen there: it
// chooses nothing.
void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

// An arrow key chooses the first name: after each move no name is chosen,
// so the choice starts at the top. Other keys move nothing; Tab is handled
// before this by the focus chain.
void FileListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            event->accept();
            if (event->modifiers() == Qt::NoModifier && model() && model()->rowCount() > 0)
                emit chosen(0);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// The base class makes the first row current when the focus arrives by
// the keyboard or a closing window; no row stays current here.
void FileListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    if (selectionModel()) selectionModel()->clearCurrentIndex();
}

}  // namespace kronabel
