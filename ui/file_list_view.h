#pragma once

#include <QElapsedTimer>
#include <QListView>

#include "whole_frame.h"

namespace kronabel {

// A file list as the user works it. A mouse press on a name chooses the
// name drawn under the pointer (signal `chosen`), however fast presses
// follow one another; only a press that comes before the list was drawn
// again after the last move is dropped, since the user cannot have seen
// what stands there now. A plain arrow key chooses the first name. Beside
// that, a visible cursor that chooses nothing by itself: Ctrl with the
// arrows, Home, End, PageUp and PageDown move it, typed letters move it to
// the next name that begins with them, and Space or Enter choose the name
// under it; so does the accessible toggle action on a name. Nothing else
// chooses: not the focus arriving, rows going away, the wheel or the
// window being activated.
class FileListView final : public WholeFrame<QListView> {
    Q_OBJECT
  public:
    explicit FileListView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;

  signals:
    void chosen(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Nothing the view does by itself selects a name: not the mouse, the
    // keys or a current row that moves when rows go away.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex&,
                                                         const QEvent*) const override {
        return QItemSelectionModel::NoUpdate;
    }

  private:
    void press(QMouseEvent* event);
    void move_cursor(int row);
    void search(const QString& text);
    void choose_selected();
    void rows_removed(int first, int last);

    bool drawn_since_change_ = true;
    int cursor_ = -1;                 // the cursor's row, or none
    bool cursor_from_focus_ = false;  // put there by the focus, not moved since
    QString typed_;
    QElapsedTimer typing_;
};

}  // namespace kronabel
