#include "about_window.h"

#include <QPushButton>

#include "fonts.h"
#include "qt_text.h"

namespace kronabel {

// clang-format off
namespace {
constexpr LabelLayout kName    {"Label1",  240,  120, 2295,  735, kPGothic, 15.75, true,  true,  0x0000FF, -1,       false, false};
constexpr LabelLayout kVersion {"Label2", 2760,  600, 1095,  255, kPGothic,  9.75, true,  true,  0xFF0000, -1,       false, false};
constexpr LabelLayout kCredits {"Label4",  120,  960, 4095, 1335, kPGothic,  9.75, true,  false, -1,       0xFFFFC0, true,  true};
}  // namespace
// clang-format on

// help_m Load sets the outer size, 4400 x 3255.
AboutWindow::AboutWindow(QWidget* owner)
    : SmallWindow(owner, "help_m", inner_width(4400), inner_height(3255)) {
    // help_m Load. From back to front, so that the picture lies over the
    // credits box.
    setWindowTitle(QStringLiteral("バージョン情報"));
    add_label(kCredits, lines(std::string("\r\n　　") + kRightsNotice + "\r\n\r\n　" + kMaker +
                              "\r\n\r\n" + kWebAddress));
    add_label(kVersion, QStringLiteral(KRONABEL_VERSION_LABEL));
    add_label(kName, lines("クロナ\r\n　　ベル"));
    add_picture("Image1", 360, 1200, 630, 630);
    QPushButton* ok = add_button("Command1", QStringLiteral("Ｏ　Ｋ"), 1680, 2400, 735, 375);
    ok->setFont(face(kPGothic, 12, true));
    ok->setFocus();
    centre();
}

}  // namespace kronabel
