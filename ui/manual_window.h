#pragma once

#include "small_window.h"

namespace kronabel {

// The quick manual window `howto_use`.
class ManualWindow final : public SmallWindow {
    Q_OBJECT
  public:
    explicit ManualWindow(QWidget* owner = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kronabel
