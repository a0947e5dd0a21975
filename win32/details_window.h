#pragma once

#include <windows.h>

#include <memory>

#include "core/run_preview.h"

namespace kronabel {

// The confirmation's details: a dialog of the program's own over `owner`
// (which takes no input meanwhile), with the summary first and every old →
// new pair in a list view that asks for each row only as it draws it, so a
// run of any length opens at once. It opens at 70 % of the screen's free
// area, can be resized, and shows the first row that would stop the run
// chosen and in the middle of the list. Returns when it has closed.
void run_details_window(HWND owner, std::shared_ptr<const RunDetails> details);

}  // namespace kronabel
