#pragma once

#include <cstddef>

#include "control_id.h"

namespace kronabel {

// What the window model tells a view: which control changed, and for the
// two file lists which rows, so that a view never rebuilds a list for one
// moved name.
class ModelObserver {
  public:
    virtual ~ModelObserver() = default;
    virtual void control_changed(ControlId control) = 0;
    virtual void rows_appended(ControlId list, std::size_t first, std::size_t count) = 0;
    virtual void row_removed(ControlId list, std::size_t row) = 0;
    virtual void list_cleared(ControlId list) = 0;
    virtual void focus_changed(ControlId control) = 0;
    // A renaming run began or ended; user input is not delivered during one.
    virtual void run_state_changed(bool running) = 0;
};

}  // namespace kronabel
