#pragma once

#include <array>

#include "control_id.h"

namespace kronabel {

// The width items of the settings menu, in the order their marks are
// cleared.
struct WidthItem {
    ControlId item;
    const char* caption;
    int keta_fix;
    const char* label;
};

inline constexpr std::array<WidthItem, 5> kWidthItems = {{
    {ControlId::keta_2, "２桁(01-99)", 2, "桁数２桁固定"},
    {ControlId::keta_3, "３桁(001-999)", 3, "桁数３桁固定"},
    {ControlId::keta_4, "４桁(0001-9999)", 4, "桁数４桁固定"},
    {ControlId::keta_5, "５桁(00001-99999)", 5, "桁数５桁固定"},
    {ControlId::keta_auto, "桁数自動", 0, "桁数自動設定"},
}};

}  // namespace kronabel
