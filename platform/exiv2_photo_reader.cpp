#include "exiv2_photo_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <thread>

#include "heif_photo.h"

namespace kronabel {

namespace {

std::string value_of(const Exiv2::ExifData& exif, std::uint16_t tag) {
    const auto it = exif.findKey(Exiv2::ExifKey(tag, "Photo"));
    return it == exif.end() ? std::string() : it->toString();
}

void read_dates(const Exiv2::ExifData& exif, PhotoDates& dates) {
    dates.taken = value_of(exif, 0x9003);
    if (!dates.taken.empty()) {
        dates.sub_seconds = value_of(exif, 0x9291);
        dates.offset = value_of(exif, 0x9011);
    }
}

}  // namespace

Exiv2PhotoReader::Exiv2PhotoReader(unsigned threads)
    : threads_(threads ? threads : std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) {
    // exiv2 reports every odd tag on stderr; a photo it cannot read is
    // simply undated here. Its XMP parser is set up once, before threads
    // share it.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

PhotoDates exiv2_dates(const NativePath& file) {
    PhotoDates dates;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return dates;
    dates.modified_ns = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
    try {
        const auto image = Exiv2::ImageFactory::open(file.native());
        if (image.get() == nullptr) return dates;
        image->readMetadata();
        read_dates(image->exifData(), dates);
    } catch (const std::exception&) {
        // Not an image exiv2 knows, or a damaged one: no time taken.
    }
    // exiv2 finds no EXIF in a HEIF photo; libheif gives its block.
    if (dates.taken.empty() && is_heif_file(file)) {
        const PhotoDates block = exif_block_dates(read_heif(file, 0).exif);
        dates.taken = block.taken;
        dates.sub_seconds = block.sub_seconds;
        dates.offset = block.offset;
    }
    return dates;
}

PhotoDates exif_block_dates(const std::string& block) {
    PhotoDates dates;
    if (block.empty()) return dates;
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.data()),
                                  static_cast<std::uint32_t>(block.size()));
        read_dates(exif, dates);
    } catch (const std::exception&) {
        // A damaged block: no time taken.
    }
    return dates;
}

std::vector<PhotoDates> Exiv2PhotoReader::dates(const NativePath& folder,
                                                const std::vector<NativePath>& names) {
    std::vector<PhotoDates> out(names.size());
    // The files are read on a few threads, each taking the next one still
    // unread; most of the time goes to opening and reading each file.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < names.size();)
            out[i] = exiv2_dates(folder / names[i]);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads_ && names.size() > 64; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return out;
}

}  // namespace kronabel
