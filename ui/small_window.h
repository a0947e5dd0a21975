#pragma once

#include <QDialog>

#include "layout/small_windows.h"

class QLabel;
class QPushButton;

namespace kronabel {

// The about and quick manual windows: a fixed tool window that is modal,
// centred when it opens and again when its empty part is clicked. Labels,
// the picture and the button do not count as its empty part.
class SmallWindow : public QDialog {
    Q_OBJECT
  public:
    SmallWindow(QWidget* owner, const char* name, int inner_width_twips, int inner_height_twips);

    // The inner size of a tool window whose outer size is given.
    static int inner_width(int outer_width_twips);
    static int inner_height(int outer_height_twips);

    // Centres the window by its outer size in twips.
    void centre();

  protected:
    QLabel* add_label(const LabelLayout& layout, const QString& text);
    QLabel* add_picture(const char* name, int left, int top, int width, int height);
    QPushButton* add_button(const char* name, const QString& text, int left, int top, int width,
                            int height);
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int outer_width_twips_;
    int outer_height_twips_;
};

}  // namespace kronabel
