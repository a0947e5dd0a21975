#pragma once

#include <QString>

namespace kronabel {

class MainForm;

// What the program's windows show, as text: every shown window, the
// control with the focus, each control of the main window with its place
// and what it shows (the rows a list shows now, with their places), open
// drop-downs and menus, and a shown tooltip. Places are screen pixels, so
// that a test on a real display can point at what it reads.
QString state_text(const MainForm& form);

// Where the environment names a file (KRONABEL_STATE_DUMP), SIGUSR1 makes
// the program write state_text to it: first to FILE.part, then renamed to
// FILE, so that a reader never sees half of it.
void serve_state_dump(const MainForm& form);

}  // namespace kronabel
