#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace kronabel {

// The progress line changes after every file of a run, far more often
// than a screen can show it: it is painted at most once a frame, and the
// latest line always at the end (`flush`).
class ProgressPainter {
  public:
    explicit ProgressPainter(std::function<void()> paint);
    // The line has changed: paints it now, or at the next frame.
    void changed();
    // Paints the latest line now.
    void flush();

  private:
    std::function<void()> paint_;
    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace kronabel
