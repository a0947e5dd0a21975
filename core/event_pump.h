#pragma once

namespace kronabel {

// Lets the window's pending events run (repaints; see the view for input).
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void run_pending() = 0;
    // The same, asked after each file of a run or an undo: a view may let
    // them run less often, as often as a screen shows a change.
    virtual void run_pending_between_files() { run_pending(); }
};

}  // namespace kronabel
