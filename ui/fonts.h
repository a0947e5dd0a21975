#pragma once

#include <QFont>

namespace kronabel {

// The three Japanese faces the windows name.
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kMincho = "ＭＳ 明朝";

// Registers the substitutes that show the faces where they are missing.
void register_font_substitutes();

QFont face(const char* family, double points, bool bold = false, bool italic = false);

}  // namespace kronabel
