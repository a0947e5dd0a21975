#pragma once

#include <QIcon>

namespace kronabel {

// The folder list's two pictures, 16 x 16, drawn into the program: an open
// folder for the chain down to the folder shown, a closed one for its
// subfolders. Made once, on first use, without asking any icon theme.
const QIcon& open_folder_icon();
const QIcon& closed_folder_icon();

}  // namespace kronabel
