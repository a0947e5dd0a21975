// The photo tip's picture of a 24-megapixel JPEG (6000 × 4000), with an
// EXIF thumbnail and without one, against a bare decode of the same file
// by the same library (Qt's JPEG reader); and of a 12-megapixel HEIC
// (4032 × 3024), a phone's, with its thumbnail and without, against a bare
// decode by libheif. Prints the ratio of the medians, and each time's
// median and 95th percentile in milliseconds.
#include <libheif/heif.h>

#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_util.h"
#include "platform/exiv2_photo_reader.h"
#include "ui/photo_decode.h"
#include "ui/photo_tip.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

struct Times {
    double median_ms, p95_ms;
};

Times measure(int rounds, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

// Decodes the primary image of a HEIF file to RGB by libheif, or exits.
void heif_decode(const std::string& file) {
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    const bool ok =
        heif_context_read_from_file(context, file.c_str(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr)
                .code == heif_error_Ok;
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(context);
    if (!ok) std::exit(1);
}

// Writes `picture` as a HEIC by x265, with a thumbnail of 320 pixels
// where `thumbnail`, as a phone writes one.
bool write_heic(const QImage& picture, const std::string& path, bool thumbnail) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    heif_image_handle* handle = nullptr;
    bool ok =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code ==
            heif_error_Ok;
    if (ok) {
        heif_encoder_set_lossy_quality(encoder, 80);
        heif_encoder_set_parameter_string(encoder, "preset", "ultrafast");
        int stride = 0;
        std::uint8_t* rows = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride, rgb.constScanLine(y),
                        static_cast<std::size_t>(rgb.width()) * 3);
        ok = heif_context_encode_image(context, image, encoder, nullptr, &handle).code ==
             heif_error_Ok;
    }
    heif_image_handle* small = nullptr;
    if (ok && thumbnail)
        ok = heif_context_encode_thumbnail(context, image, handle, encoder, nullptr, 320, &small)
                 .code == heif_error_Ok;
    ok = ok && heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
    if (small) heif_image_handle_release(small);
    if (handle) heif_image_handle_release(handle);
    if (image) heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

// The tip's picture of `file` against `bare`, a decode of the same file
// by the same library.
void compare_tip(const char* name, const std::string& file, int rounds,
                 const std::function<void()>& bare_decode) {
    Exiv2PhotoReader reader;
    const Times tip = measure(rounds, [&] {
        if (decode_photo(reader, NativePath(file), PhotoTip::kSide).image.isNull()) std::exit(1);
    });
    const Times bare = measure(rounds, bare_decode);
    std::printf("%s: %.4f\n", name, tip.median_ms / bare.median_ms);
    std::fprintf(stderr,
                 "  (tip median %.1f ms, p95 %.1f ms; bare decode median %.1f ms, p95 %.1f ms)\n",
                 tip.median_ms, tip.p95_ms, bare.median_ms, bare.p95_ms);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Folder folder;
    const std::string plain = folder.path() + "/plain.jpg";
    const std::string thumb = folder.path() + "/thumb.jpg";
    const std::string small = folder.path() + "/small.jpg";
    const std::string make = "convert -size 6000x4000 plasma:fractal -quality 90 " + plain +
                             " && cp " + plain + " " + thumb +
                             " && convert -size 160x120 xc:gray " + small +
                             " && exiftool -q -q -overwrite_original '-ThumbnailImage<=" + small +
                             "' -DateTimeOriginal='2024:05:01 10:00:00' " + thumb;
    if (std::system(make.c_str()) != 0) return 1;
    const auto qt_decode = [](const std::string& file) {
        return [file] {
            QImageReader decoder(QString::fromStdString(file));
            if (decoder.read().isNull()) std::exit(1);
        };
    };
    compare_tip("photo_tip_24mp_thumbnail_vs_bare_decode", thumb, 30, qt_decode(thumb));
    compare_tip("photo_tip_24mp_no_thumbnail_vs_bare_decode", plain, 15, qt_decode(plain));
    // A phone's photo: 4032 × 3024, of the same picture.
    const QImage picture = QImage(QString::fromStdString(plain))
                               .scaled(4032, 3024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::string heic = folder.path() + "/plain.heic";
    const std::string heic_thumb = folder.path() + "/thumb.heic";
    if (!write_heic(picture, heic, false) || !write_heic(picture, heic_thumb, true)) return 1;
    const auto bare_heif = [](const std::string& file) { return [file] { heif_decode(file); }; };
    compare_tip("photo_tip_heic_12mp_thumbnail_vs_bare_decode", heic_thumb, 15,
                bare_heif(heic_thumb));
    compare_tip("photo_tip_heic_12mp_no_thumbnail_vs_bare_decode", heic, 10, bare_heif(heic));
}
