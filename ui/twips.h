#pragma once

#include <QRect>
#include <cmath>

namespace kronabel {

// 15 twips make one device-independent pixel (96 DPI).
inline constexpr int kTwipsPerPixel = 15;

inline int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline QRect twips_rect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

}  // namespace kronabel
