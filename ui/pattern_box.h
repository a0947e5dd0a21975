#pragma once

#include <QComboBox>

#include "wheel_free.h"

namespace kronabel {

// The pattern box: a drop-down with an editable text field in which typing
// and Enter neither add an item nor choose a pattern. Only choosing an
// entry of its list, or an arrow key while it has the focus, does (signal
// `chosen`); the wheel does not.
class PatternBox final : public WheelFree<QComboBox> {
    Q_OBJECT
  public:
    explicit PatternBox(QWidget* parent = nullptr);

  signals:
    void chosen(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kronabel
