/*
 * Keeps two small pictures as XPM text in the program and hands each out as an icon. An accessor
 * turns its picture into a pixmap on the first call and returns a reference to that same icon from
 * then on, so callers may hold the reference. Since a QPixmap needs the GUI application object,
 * neither accessor may run before that object exists.
 */
#include "folder_icons.h"

#include <QPixmap>

namespace kronabel {

namespace {

// clang-format off
const char* const kClosedFolder[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF99",
    "@ c #CCCC66",
    "                ",
    "                ",
    "  .....         ",
    " .+++++.        ",
    ".+++++++......  ",
    ".++++++++++++@. ",
    ".+++++++++++++. ",
    ".+++++++++++++. ",
    ".+++++++++++++. ",
    ".+++++++++++++. ",
    ".+++++++++++++. ",
    ".+++++++++++++. ",
    ".+++++++++++++. ",
    ".@@@@@@@@@@@@@. ",
    " .............  ",
    "                ",
};

// The first string promises 16 columns, 16 rows, 4 colours and 1 character per pixel.
const char* const kOpenFolder[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF99",
    "@ c #CCCC66",
    "                ",
    "                ",
    "  .....         ",
    " .@@@@@.        ",
    ".@@@@@@@......  ",
    ".@@@@@@@@@@@@.  ",
    ".@@@..........  ",
    ".@@.+++++++++++.",
    ".@@.++++++++++. ",
    ".@.+++++++++++. ",
    ".@.++++++++++.  ",
    "..+++++++++++.  ",
    "..++++++++++.   ",
    ".............   ",
    "                ",
    "                ",
};
// clang-format on

}  // namespace

const QIcon& open_folder_icon() {
    static const QIcon icon{QPixmap(kOpenFolder)};
    return icon;
}

const QIcon& closed_folder_icon() {
    static const QIcon icon{QPixmap(kClosedFolder)};
    return icon;
}

}  // namespace kronabel
