#pragma once

#include "small_window.h"

namespace kronabel {

// The about window `help_m`.
class AboutWindow final : public SmallWindow {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* owner = nullptr);
};

}  // namespace kronabel
