/*
 * Makes an upright picture that fits a given square, and a caption for it, out of a photo file.
 * decode_photo tries its sources in turn: the reader's JPEG, the reader's RGB rows, then Qt's own
 * decoder, each only while no picture has been had. Whatever the source, the picture is scaled
 * down first and turned last by upright, so the turn happens once and on few pixels.
 */
#include "photo_decode.h"

#include <QImageReader>
#include <QTransform>

namespace kronabel {

QImage upright(const QImage& image, int orientation) {
    // What each orientation asks for, mirror first: 2 mirror, 3 turn by
    // 180°, 4 mirror and 180°, 5 mirror and 270° clockwise, 6 90°, 7 mirror
    // and 90°, 8 270°.
    QTransform turn;
    switch (orientation) {
        case 3:
        case 4:
            turn.rotate(180);
            break;
        case 6:
        case 7:
            turn.rotate(90);
            break;
        case 5:
        case 8:
            turn.rotate(270);
            break;
        default:
            break;
    }
    const bool mirrored =
        orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
    QImage out = mirrored ? image.mirrored(true, false) : image;
    // Orientation 1 and values outside 1 to 8 leave the picture as it was. A quarter turn swaps
    // the sides: 256 by 170 becomes 170 by 256.
    return turn.isIdentity() ? out : out.transformed(turn);
}

namespace {

// "2024:05:01 10:00:00" as "2024/05/01 10:00:00".
QString date_text(const std::string& taken) {
    QString text = QString::fromStdString(taken).trimmed();
    // Shorter text has no complete date and is left alone. Only the two separators of the date
    // change; the colons of the time stay.
    if (text.size() >= 10) {
        text[4] = QLatin1Char('/');
        text[7] = QLatin1Char('/');
    }
    return text;
}

}  // namespace

DecodedPhoto decode_photo(PhotoReader& reader, const NativePath& file, int side) {
    DecodedPhoto out;
    const PhotoPreview facts = reader.preview(file, side);
    out.orientation = facts.orientation;
    // The size of the whole photo, kept for the caption, not that of the reduced picture.
    QSize size(facts.width, facts.height);
    QImage picture;
    if (!facts.jpeg.empty()) {
        picture = QImage::fromData(reinterpret_cast<const uchar*>(facts.jpeg.data()),
                                   static_cast<int>(facts.jpeg.size()), "JPEG");
        // A JPEG that cannot be decoded leaves the picture null, and the next source is tried.
        out.from_preview = !picture.isNull();
    }
    // The row length is given because the rows are packed: five pixels take 15 bytes, where QImage
    // would otherwise expect rows padded to 16.
    if (picture.isNull() && !facts.rgb.empty()) {
        // Decoded by the platform (a format Qt does not read); the rows
        // are the facts', so the picture is copied or scaled out of them.
        const QImage rows(facts.rgb.data(), facts.rgb_width, facts.rgb_height, facts.rgb_width * 3,
                          QImage::Format_RGB888);
        picture = rows.width() > side || rows.height() > side
                      ? rows.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                      : rows.copy();
        out.from_preview = facts.rgb_from_preview;
    }
    if (picture.isNull()) {
        QImageReader decoder(QString::fromStdString(file.native()));
        decoder.setAutoTransform(false);  // turned below, as for a preview
        const QSize whole = decoder.size();
        if (whole.isValid()) {
            if (!size.isValid() || size.isEmpty()) size = whole;
            // Must be set before read(). With a side of 256, a photo of 6000 by 4000 is read at
            // 256 by 170; smaller ones are not enlarged.
            if (whole.width() > side || whole.height() > side)
                decoder.setScaledSize(whole.scaled(side, side, Qt::KeepAspectRatio));
        }
        picture = decoder.read();
    }
    // An unreadable file returns a null image and an empty caption, but keeps its orientation.
    if (picture.isNull()) return out;
    // The embedded JPEG has not been scaled yet and may exceed the square.
    if (picture.width() > side || picture.height() > side)
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    out.image = upright(picture, out.orientation);
    // The size as the photo stands upright.
    if (out.orientation >= 5) size.transpose();
    QStringList caption;
    if (!facts.taken.empty()) caption << date_text(facts.taken);
    // A 6000 by 4000 photo with orientation 6 reads 4000 × 6000 here. An unknown size is left out,
    // and the separator appears only between two parts.
    if (size.isValid() && !size.isEmpty())
        caption << QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
    out.caption = caption.join(QStringLiteral("　"));
    return out;
}

}  // namespace kronabel
