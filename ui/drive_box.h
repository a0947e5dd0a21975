#pragma once

#include <QComboBox>

#include "wheel_free.h"

namespace kronabel {

// The drive list: a drop-down that asks for the drives anew each time it
// opens, so that a card put in after the start is offered too. The wheel
// does not change the drive.
class DriveBox final : public WheelFree<QComboBox> {
    Q_OBJECT
  public:
    using WheelFree<QComboBox>::WheelFree;
    void showPopup() override {
        emit opening();
        WheelFree<QComboBox>::showPopup();
    }

  signals:
    void opening();
};

}  // namespace kronabel
