/*
 * Builds the about window wholly in its constructor: the base class gets the inner size worked out
 * from the outer one, then the labels, picture and button go in, and the window is centred last.
 */
#include "about_window.h"

#include <QPushButton>

#include "fonts.h"
#include "qt_text.h"

namespace kronabel {

AboutWindow::AboutWindow(QWidget* owner)
    : SmallWindow(owner, "help_m", inner_width(kAboutOuterWidth), inner_height(kAboutOuterHeight)) {
    // help_m Load. From back to front, so that the picture lies over the
    // credits box.
    setWindowTitle(qs(kAboutTitle));
    add_label(kAboutCredits, lines(std::string("\r\n　　") + kRightsNotice + "\r\n\r\n　" + kMaker +
                                   "\r\n\r\n" + kWebAddress));
    add_label(kAboutVersion, QStringLiteral(KRONABEL_VERSION_LABEL));
    add_label(kAboutName, lines(kAboutNameText));
    const PlaceLayout& p = kAboutPicture;
    add_picture(p.name, p.left, p.top, p.width, p.height);
    const PlaceLayout& b = kAboutButton;
    QPushButton* ok = add_button(b.name, qs(kAboutButtonText), b.left, b.top, b.width, b.height);
    ok->setFont(face(kPGothic, kAboutButtonPoints, true));
    // With the focus here, the keyboard can press the button as soon as the window opens.
    ok->setFocus();
    centre();
}

}  // namespace kronabel
