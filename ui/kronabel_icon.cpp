/*
 * Turns the compiled-in XPM picture into a pixmap and an icon.
 */
#include "kronabel_icon.h"

#include "resources/kronabel.xpm"

namespace kronabel {

QPixmap kronabel_pixmap() {
    return QPixmap(kronabel_xpm);
}

QIcon kronabel_icon() {
    return QIcon(kronabel_pixmap());
}

}  // namespace kronabel
