#pragma once

namespace kronabel {

// The three Japanese faces the windows name. Where a face is missing, each
// front end registers a substitute under the same name.
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kMincho = "ＭＳ 明朝";

}  // namespace kronabel
