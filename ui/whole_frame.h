#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <cmath>

namespace kronabel {

// A list's frame at a fractional device pixel ratio (1.5): its contents
// end between device pixels and, drawn rounded outwards, cover the frame's
// far lines. There the contents keep one pixel more from the frame, and
// the list's own background, the contents' colour, fills that pixel.
template <typename View>
class WholeFrame : public View {
  public:
    using View::View;

    void keep_frame_whole() {
        const double ratio = qApp->devicePixelRatio();
        if (std::abs(ratio - std::round(ratio)) < 1e-6) return;
        this->setViewportMargins(1, 1, 1, 1);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        this->setPalette(palette);
        this->setAutoFillBackground(true);
    }
};

}  // namespace kronabel
