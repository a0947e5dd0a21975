#pragma once

namespace kronabel {

struct Place {
    float left;
    float top;
};

// The place that centres a window on the screen, in single-precision
// arithmetic and without clamping: on a screen smaller than the window it
// is negative.
inline Place centred(int width, int height, int screen_width, int screen_height) {
    return {(static_cast<float>(screen_width) - static_cast<float>(width)) / 2.0F,
            (static_cast<float>(screen_height) - static_cast<float>(height)) / 2.0F};
}

}  // namespace kronabel
