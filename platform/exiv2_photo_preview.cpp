// A photo's embedded preview, orientation, date taken and size, by exiv2;
// a HEIF photo's picture by libheif.
#include <exiv2/exiv2.hpp>

#include "exiv2_photo_reader.h"
#include "heif_photo.h"

namespace kronabel {

namespace {

long exif_number(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() || it->count() == 0 ? 0 : it->toLong();
}

}  // namespace

PhotoPreview Exiv2PhotoReader::preview(const NativePath& file, int side) {
    if (is_heif_file(file)) {
        HeifPhoto heif = read_heif(file, side);
        heif.preview.taken = exif_block_dates(heif.exif).taken;
        return heif.preview;
    }
    PhotoPreview out;
    try {
        // exiv2 opens the file for reading only.
        const auto image = Exiv2::ImageFactory::open(file.native());
        if (image.get() == nullptr) return out;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        if (const long o = exif_number(exif, "Exif.Image.Orientation"); o >= 1 && o <= 8)
            out.orientation = static_cast<int>(o);
        if (const auto it = exif.findKey(Exiv2::ExifKey(0x9003, "Photo")); it != exif.end())
            out.taken = it->toString();
        out.width = image->pixelWidth();
        out.height = image->pixelHeight();
        if (out.width <= 0 || out.height <= 0) {
            out.width = static_cast<int>(exif_number(exif, "Exif.Photo.PixelXDimension"));
            out.height = static_cast<int>(exif_number(exif, "Exif.Photo.PixelYDimension"));
        }
        // The smallest JPEG preview at least half the side asked for (the
        // EXIF thumbnail of a JPEG, the previews inside a RAW file).
        Exiv2::PreviewManager previews(*image);
        const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
        const Exiv2::PreviewProperties* best = nullptr;
        for (const auto& p : list) {
            if (p.mimeType_ != "image/jpeg") continue;
            const long longer = std::max(p.width_, p.height_);
            if (longer * 2 < side) continue;
            if (!best || std::max(best->width_, best->height_) > longer) best = &p;
        }
        if (best) {
            const Exiv2::PreviewImage preview = previews.getPreviewImage(*best);
            out.jpeg.assign(reinterpret_cast<const char*>(preview.pData()), preview.size());
            out.preview_width = static_cast<int>(best->width_);
            out.preview_height = static_cast<int>(best->height_);
        }
    } catch (const std::exception&) {
        // Not a file exiv2 knows: a decoder may still read it.
    }
    return out;
}

}  // namespace kronabel
