#pragma once

namespace kronabel {

// Lets the window's pending events run (repaints; see the view for input).
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void run_pending() = 0;
};

}  // namespace kronabel
