#pragma once

#include <QListView>

namespace kronabel {

// A file list as the user works it: a mouse click on a name, or an arrow
// key, chooses a name (signal `chosen`), and nothing else does. The view
// keeps no current or selected row of its own, so that focus arriving,
// rows going away, the wheel or the window being activated can never turn
// into a choice.
class FileListView final : public QListView {
    Q_OBJECT
  public:
    explicit FileListView(QWidget* parent = nullptr);

  signals:
    void chosen(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace kronabel
