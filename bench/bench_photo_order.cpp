// 10,000 JPEGs listed in the order they were taken (the listing, exiv2's
// reads and the order, through the window model) against a bare loop of
// exiv2 reading each one's DateTimeOriginal; also as the window has them,
// read on a thread of their own and handed back through Qt's event loop.
#include <exiv2/exiv2.hpp>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_util.h"
#include "core/main_window.h"
#include "platform/error_numbers.h"
#include "platform/exiv2_photo_reader.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "quiet_platform.h"
#ifdef KRONABEL_BENCH_QT
#include <QCoreApplication>

#include "ui/background_photo_reader.h"
#endif

using namespace kronabel;
using namespace kronabel::bench;

namespace {

constexpr int kCount = 10000;

// One photo made by ImageMagick and exiftool, then copied with its date
// changed in place, so each file has its own time taken.
void fill_photos(const Folder& folder) {
    const std::string model = folder.path() + "/model.jpg";
    const std::string command = "convert -size 640x480 xc:gray " + model +
                                " && exiftool -q -q -overwrite_original "
                                "-DateTimeOriginal='2024:05:01 10:00:00' -SubSecTimeOriginal=50 " +
                                model;
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "convert or exiftool failed\n");
        std::exit(1);
    }
    std::ifstream in(model, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(model.c_str());
    const std::size_t at = bytes.find("2024:05:01 10:00:00");
    for (int i = 0; i < kCount; ++i) {
        // Times out of name order: the seconds run backwards through the day.
        const int seconds = (kCount - i) * 7 % 86400;
        char stamp[20];
        std::snprintf(stamp, sizeof stamp, "2024:05:01 %02d:%02d:%02d", seconds / 3600,
                      seconds / 60 % 60, seconds % 60);
        bytes.replace(at, 19, stamp);
        std::ofstream(folder.path() + "/" + numbered("IMG_", i, ".JPG"), std::ios::binary) << bytes;
    }
}

// `background`: the reader the window has, the dates read off its thread.
void order(unsigned threads, const char* name, const Folder& folder, bool background = false) {
    Yes dialogs;
    PosixFileSystem fs;
    PosixDrives drives({{"/", "/"}}, folder.path());
    StandardErrorTexts errors;
    NoPump pump;
    NoWindows windows;
    NoHelp help;
    FixedScreen screen;
    Exiv2PhotoReader exiv2(threads);
    PhotoReader* photos = &exiv2;
#ifdef KRONABEL_BENCH_QT
    BackgroundPhotoReader window_reader(exiv2);
    if (background) photos = &window_reader;
#endif
    MainWindow model(Platform{dialogs, fs, drives, errors, pump, windows, help, screen, photos});
    model.maindisp_Load();
    model.user_chooses_pattern(2);  // *.JPG
    std::size_t dated = 0;
    const auto bare_loop = [&] {
        for (int i = 0; i < kCount; ++i) {
            auto image =
                Exiv2::ImageFactory::open(folder.path() + "/" + numbered("IMG_", i, ".JPG"));
            image->readMetadata();
            const auto it =
                image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
            dated += it != image->exifData().end();
        }
    };
    // Until the dates are back and List1 shows the order.
    const auto ordered = [&] {
#ifdef KRONABEL_BENCH_QT
        while (model.state().List1.items.size() != kCount)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
#endif
    };
    // The order turned off (List1 as listed) before each timed turn on.
    const auto turn_off = [&] {
        if (model.state().satsuei_jun.checked) model.user_clicks(ControlId::satsuei_jun);
    };
    compare(
        name, 5, [] {}, bare_loop, turn_off,
        [&] {
            model.user_clicks(ControlId::satsuei_jun);
            ordered();
        },
        1.5);
    int rounds = 5;
    if (background) {
        // How long the window's thread is held by the click, the dates then
        // read while it takes input; each round's read over before the loop.
        const std::string held = std::string(name) + "_window_thread_held";
        compare(
            held.c_str(), 5,
            [&] {
                if (model.state().satsuei_jun.checked) ordered();
            },
            bare_loop, turn_off, [&] { model.user_clicks(ControlId::satsuei_jun); });
        ordered();
        rounds += 5;
    }
    if (dated != static_cast<std::size_t>(rounds) * kCount ||
        model.state().List1.items.size() != kCount ||
        model.state().List1.items.front().native() != numbered("IMG_", kCount - 1, ".JPG")) {
        std::fprintf(stderr, "%s: not ordered as taken\n", name);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Folder folder;
    fill_photos(folder);
    order(0, "photo_order_10000_jpeg_vs_exiv2_loop", folder);
    order(1, "photo_order_10000_jpeg_one_thread_vs_exiv2_loop", folder);
#ifdef KRONABEL_BENCH_QT
    QCoreApplication app(argc, argv);
    order(0, "photo_order_10000_jpeg_off_the_window_thread_vs_exiv2_loop", folder, true);
#else
    (void)argc;
    (void)argv;
#endif
}
