/*
 * Spaces repaints by the screen's refresh rate: a change paints at once when a frame has passed
 * since the last paint, and otherwise leaves a single timer to do it.
 */
#include "progress_painter.h"

#include <QGuiApplication>
#include <QScreen>

namespace kronabel {

ProgressPainter::ProgressPainter(std::function<void()> paint) : paint_(std::move(paint)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { flush(); });
}

void ProgressPainter::changed() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int frame_ms =
        screen && screen->refreshRate() > 1 ? qRound(1000 / screen->refreshRate()) : 16;
    if (!clock_.isValid() || clock_.elapsed() >= frame_ms) {
        flush();
    } else if (!timer_.isActive()) {
        // At 60 Hz a frame is 17 ms, so a change 5 ms after the last paint waits 12 ms; further
        // changes join that wait.
        timer_.start(frame_ms - static_cast<int>(clock_.elapsed()));
    }
}

void ProgressPainter::flush() {
    timer_.stop();
    clock_.start();
    paint_();
}

}  // namespace kronabel
