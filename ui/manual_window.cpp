#include "manual_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "fonts.h"
#include "qt_text.h"
#include "twips.h"

namespace kronabel {

ManualWindow::ManualWindow(QWidget* owner)
    : SmallWindow(owner, "howto_use", kManualInnerWidth, kManualInnerHeight) {
    setWindowTitle(qs(kManualTitleAtCreation));
    // From back to front.
    add_label(kManualHeading, qs(kManualHeading.name));
    const PlaceLayout& p = kManualPicture;
    add_picture(p.name, p.left, p.top, p.width, p.height);
    add_label(kManualIntro, qs(kManualIntro.name));
    QLabel* hints = add_label(kManualHints, qs(kManualHints.name));
    // The second line of the examples is wider than the label in the
    // substitute face; set a little narrower (95 %), every line stands whole
    // on a line of its own at the laid-out size and height.
    QFont narrower = hints->font();
    narrower.setStretch(95);
    hints->setFont(narrower);
    add_label(kManualWarning, qs(kManualWarning.name));
    const PlaceLayout& b = kManualButton;
    QPushButton* back = add_button(b.name, qs(kManualButtonText), b.left, b.top, b.width, b.height);

    // howto_use Load.
    findChild<QLabel*>(qs(kManualHeading.name))->setText(qs(kManualHeadingText));
    setWindowTitle(qs(kManualTitle));
    findChild<QLabel*>(qs(kManualIntro.name))->setText(lines(kManualIntroText));
    findChild<QLabel*>(qs(kManualHints.name))->setText(lines(kManualHintsText));
    findChild<QLabel*>(qs(kManualWarning.name))->setText(lines(kManualWarningText));
    back->setFocus();
    centre();
}

void ManualWindow::paintEvent(QPaintEvent* event) {
    SmallWindow::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(QRgb(kManualShapeColour)), 2));
    painter.setBrush(Qt::NoBrush);
    const PlaceLayout& s = kManualShape;
    painter.drawRect(twips_rect(s.left, s.top, s.width, s.height).adjusted(1, 1, -1, -1));
}

}  // namespace kronabel
