#pragma once

#include <QComboBox>

#include "wheel_free.h"

namespace kronabel {

// The drive list: a drop-down that asks for the drives anew each time it
// opens, so that a card put in after the start is offered too. The wheel
// does not change the drive. Its open list is wide enough for every entry;
// the closed box shows the whole entry where it fits, else the drive's
// label whole after as much of its mount point as fits, cut in the middle.
class DriveBox final : public WheelFree<QComboBox> {
    Q_OBJECT
  public:
    using WheelFree<QComboBox>::WheelFree;
    void showPopup() override;
    // What the closed box shows of the current entry.
    QString closed_text() const;

  signals:
    void opening();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int field_width() const;
};

}  // namespace kronabel
