#pragma once

#include <QRadioButton>

namespace kronabel {

// An option button that answers a click anywhere in its rectangle, as laid
// out, not only on its circle and caption: the empty part right of the
// caption belongs to the button, never to the window behind it.
class OptionWidget final : public QRadioButton {
    Q_OBJECT
  public:
    using QRadioButton::QRadioButton;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace kronabel
