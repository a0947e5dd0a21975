#pragma once

#include <QIcon>
#include <QPixmap>

namespace kronabel {

// The program's icon: one 32 x 32 picture in 16 colours.
QPixmap kronabel_pixmap();
QIcon kronabel_icon();

}  // namespace kronabel
