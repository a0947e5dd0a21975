#pragma once

#include <QComboBox>

namespace kronabel {

// The drive list: a drop-down that asks for the drives anew each time it
// opens, so that a card put in after the start is offered too.
class DriveBox final : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    void showPopup() override {
        emit opening();
        QComboBox::showPopup();
    }

  signals:
    void opening();
};

}  // namespace kronabel
