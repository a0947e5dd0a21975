#pragma once

#include <QImage>
#include <QString>

#include "core/photo_reader.h"

namespace kronabel {

// A photo made ready for showing: its picture turned as the camera
// recorded it and fitted within a square of `side` pixels, and a caption
// of its date taken and its size.
struct DecodedPhoto {
    QImage image;  // null when the file is no picture that can be read
    QString caption;
    bool from_preview = false;  // the embedded preview, not the image decoded
    int orientation = 1;
};

// Reads the file without writing it: from its embedded preview where it
// has one large enough, else by a scaled decode. Safe on any thread.
DecodedPhoto decode_photo(PhotoReader& reader, const NativePath& file, int side);

// The picture turned and mirrored from EXIF orientation 1 … 8 to upright.
QImage upright(const QImage& image, int orientation);

}  // namespace kronabel
