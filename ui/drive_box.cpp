#include "drive_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace kronabel {

namespace {
// An entry is the mount point, two blanks and the label in brackets.
const QString kLabelStart = QStringLiteral("  [");
}  // namespace

void DriveBox::showPopup() {
    emit opening();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    // The list's own margins and a scroll bar's width beside the text.
    const int extra = 4 * view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                      view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    view()->setMinimumWidth(std::max(width(), widest + extra));
    WheelFree<QComboBox>::showPopup();
}

int DriveBox::field_width() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
        .width();
}

QString DriveBox::closed_text() const {
    const QString entry = currentText();
    const QFontMetrics metrics = fontMetrics();
    const int room = field_width();
    if (metrics.horizontalAdvance(entry) <= room) return entry;
    const int at = entry.indexOf(kLabelStart);
    if (at < 0) return metrics.elidedText(entry, Qt::ElideMiddle, room);
    const QString label = entry.mid(at);
    const QString root = metrics.elidedText(entry.left(at), Qt::ElideMiddle,
                                            room - metrics.horizontalAdvance(label));
    // Where not even a cut mount point fits beside it, the label alone.
    if (root.size() <= 1) return metrics.elidedText(label.trimmed(), Qt::ElideRight, room);
    return root + label;
}

void DriveBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = closed_text();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace kronabel
