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

// `rect` moved by at most a few pixels so that its edges fall on whole
// device pixels at `ratio` device pixels per pixel: at a fractional ratio
// (1.5) a framed list whose edges fall between device pixels loses its
// frame lines under its contents.
inline QRect on_whole_device_pixels(const QRect& rect, double ratio) {
    int step = 1;
    while (step < 8 && std::abs(step * ratio - std::round(step * ratio)) > 1e-6) ++step;
    const auto snap = [step](int v) {
        return static_cast<int>(std::lround(static_cast<double>(v) / step)) * step;
    };
    const int left = snap(rect.left());
    const int top = snap(rect.top());
    return {left, top, snap(rect.left() + rect.width()) - left,
            snap(rect.top() + rect.height()) - top};
}

}  // namespace kronabel
