/*
 * Breaks a label's text in two at paint time, leaving the stored text alone, and grows the label
 * where two lines need more height.
 */
#include "count_label.h"

#include <QPainter>
#include <QStyle>

namespace kronabel {

QString CountLabel::shown_lines() const {
    QString shown = text();
    const qsizetype space = shown.indexOf(QChar(0x3000));
    // Without such a space, or with nothing after it, the text stays unbroken.
    if (space >= 0 && space + 1 < shown.size()) shown.insert(space + 1, QLatin1Char('\n'));
    return shown;
}

void CountLabel::fit_two_lines() {
    const QRect room = contentsRect();
    const int needed = fontMetrics()
                           .boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap,
                                         QStringLiteral("個\n個"))
                           .height();
    // Adds only the shortfall, so margins stay: needing 40 in a room of 32, a height of 36 becomes
    // 44.
    if (needed > room.height()) resize(width(), height() + needed - room.height());
}

void CountLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(alignment()) | Qt::TextWordWrap, palette(), isEnabled(),
                          shown_lines(), foregroundRole());
}

}  // namespace kronabel
