#pragma once

#include "small_window.h"

namespace kronabel {

// The about window `help_m`.
class AboutWindow final : public SmallWindow {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* owner = nullptr);
};

// The credit texts of the about window.
inline constexpr const char* kRightsNotice = "(C) 2026 Kronabel";
inline constexpr const char* kMaker = "Kronabel Project";
inline constexpr const char* kWebAddress = "https://kronabel.example.org/";

}  // namespace kronabel
