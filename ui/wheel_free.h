#pragma once

#include <QWheelEvent>

namespace kronabel {

// A drop-down whose choice the wheel does not change: turned over the
// closed box, the wheel would choose an entry the user never saw, and
// choosing runs the box's operation. Only a choice from the opened list,
// or the arrow keys while the box has the focus, counts.
template <typename Box>
class WheelFree : public Box {
  public:
    using Box::Box;

  protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace kronabel
