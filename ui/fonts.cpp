/*
 * Makes fonts from a family name, size and style, and outside Windows registers replacement
 * families for names that are not installed.
 */
#include "fonts.h"

#include <QStringList>

namespace kronabel {

void register_font_substitutes() {
#ifdef _WIN32
    // Windows has the faces themselves.
#else
    const QString noto = QStringLiteral("Noto Sans CJK JP");
    // Qt tries substitutes in list order, so the broader Noto face comes last. Registration
    // affects lookup by family name, which is how face() asks for a font.
    QFont::insertSubstitutions(QString::fromUtf8(kPGothic), {QStringLiteral("IPAPGothic"), noto});
    QFont::insertSubstitutions(QString::fromUtf8(kGothic), {QStringLiteral("IPAGothic"), noto});
    QFont::insertSubstitutions(
        QString::fromUtf8(kMincho),
        {QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP"), noto});
#endif
}

QFont face(const char* family, double points, bool bold, bool italic) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace kronabel
