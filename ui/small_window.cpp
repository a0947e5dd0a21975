/*
 * Builds a fixed-size modal dialog whose coordinates arrive in twips and are turned into pixels as
 * widgets are placed. The constructor keeps the outer size, frame included, because centre() needs
 * it to work out the position. The add_ methods create children owned by the dialog. Labels and
 * pictures also get the dialog as event filter, which decides which mouse presses reach
 * mousePressEvent.
 */
#include "small_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "core/centring.h"
#include "fonts.h"
#include "kronabel_icon.h"
#include "twips.h"

namespace kronabel {

namespace {
// A tool window's frame at 96 DPI: 3 px each side and a 16 px title bar.
constexpr int kFramePx = 3;
constexpr int kToolTitlePx = 16;
}  // namespace

// Adds the frame to the inner size: 2 * 3 * 15 = 90 twips across and (6 + 16) * 15 = 330 down. An
// inner 4500 by 3000 is thus stored as 4590 by 3330, while the widget itself is fixed at 300 by
// 200 px.
SmallWindow::SmallWindow(QWidget* owner, const char* name, int inner_width_twips,
                         int inner_height_twips)
    : QDialog(owner),
      outer_width_twips_(inner_width_twips + 2 * kFramePx * kTwipsPerPixel),
      outer_height_twips_(inner_height_twips + (2 * kFramePx + kToolTitlePx) * kTwipsPerPixel) {
    setObjectName(QString::fromLatin1(name));
    // CustomizeWindowHint drops the default title bar hints, so the title and close box must be
    // asked for explicitly.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowIcon(QIcon());  // no icon of its own, not even the main window's
    // Closing only hides the window; the object stays valid for its owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(px(inner_width_twips), px(inner_height_twips));
}

// Inverse of the constructor's sum: 4590 gives 4500. An outer width below 90 would come out
// negative.
int SmallWindow::inner_width(int outer_width_twips) {
    return outer_width_twips - 2 * kFramePx * kTwipsPerPixel;
}

int SmallWindow::inner_height(int outer_height_twips) {
    return outer_height_twips - (2 * kFramePx + kToolTitlePx) * kTwipsPerPixel;
}

void SmallWindow::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    const Place place = centred(outer_width_twips_, outer_height_twips_,
                                size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel);
    move(px(place.left), px(place.top));
}

QLabel* SmallWindow::add_label(const LabelLayout& l, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(l.name));
    label->setGeometry(twips_rect(l.left, l.top, l.width, l.height));
    // Stops Qt from reading text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment((l.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    if (l.font) label->setFont(face(l.font, l.points, l.bold, l.italic));
    QPalette palette = label->palette();
    // A negative colour keeps the palette's own; 0 is a real colour, black.
    if (l.fore >= 0)
        palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(l.fore)));
    if (l.back >= 0) {
        palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(l.back)));
        // Without this the label would not paint its Window colour.
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    if (l.border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->installEventFilter(this);
    return label;
}

QLabel* SmallWindow::add_picture(const char* name, int left, int top, int width, int height) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setPixmap(kronabel_pixmap());
    picture->setScaledContents(true);
    picture->setGeometry(twips_rect(left, top, width, height));
    picture->installEventFilter(this);
    return picture;
}

QPushButton* SmallWindow::add_button(const char* name, const QString& text, int left, int top,
                                     int width, int height) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twips_rect(left, top, width, height));
    button->setAutoDefault(true);
    button->setDefault(true);
    // Closes the dialog with the Accepted result.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

void SmallWindow::mousePressEvent(QMouseEvent* event) {
    centre();
    event->accept();
}

// Escape is not a way to close these windows: only the button, the close
// box and a close request from outside are.
void SmallWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject the dialog on a plain Escape, so the key stops here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A QLabel ignores a press, which would then travel up to mousePressEvent and recentre the window;
// returning true ends it at the label.
bool SmallWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace kronabel
