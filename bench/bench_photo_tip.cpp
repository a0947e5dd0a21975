// The photo tip's picture of a 24-megapixel JPEG (6000 × 4000), with an
// EXIF thumbnail and without one, against a bare decode of the same file
// by the same library (Qt's JPEG reader). Prints the ratio of the medians,
// and each time's median and 95th percentile in milliseconds.
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

void compare_tip(const char* name, const std::string& file, int rounds) {
    Exiv2PhotoReader reader;
    const Times tip = measure(rounds, [&] {
        if (decode_photo(reader, NativePath(file), PhotoTip::kSide).image.isNull()) std::exit(1);
    });
    const Times bare = measure(rounds, [&] {
        QImageReader decoder(QString::fromStdString(file));
        if (decoder.read().isNull()) std::exit(1);
    });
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
    compare_tip("photo_tip_24mp_thumbnail_vs_bare_decode", thumb, 30);
    compare_tip("photo_tip_24mp_no_thumbnail_vs_bare_decode", plain, 15);
}
