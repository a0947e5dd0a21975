#pragma once

// Photos made for the tests by ImageMagick and exiftool: a plain picture
// of a chosen size and colour, with the EXIF fields a camera writes; and
// a RAW-like TIFF that keeps a JPEG preview in a sub-image, as DNG and NEF
// files do.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kronabel::testing {

struct TestPhoto {
    int width = 64;
    int height = 48;
    std::string colour = "red";
    std::string taken = {};             // DateTimeOriginal; none when empty
    std::string sub_seconds = {};       // SubSecTimeOriginal
    std::string offset = {};            // OffsetTimeOriginal
    int orientation = 0;                // none when 0
    std::string thumbnail_colour = {};  // an EXIF thumbnail of 160×120, its left half this colour
    // A RAW-like TIFF: a JPEG preview of 320×240 in a sub-image, its left
    // half this colour; the TIFF's own picture (grey, `width` × `height`)
    // is then lit on its right half, the other way round.
    std::string preview_colour = {};
};

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A picture of `width` × `height` whose left half is the colour and right
// half black, so a turned picture can be told from an upright one.
inline bool draw_halves(const std::string& path, int width, int height, const std::string& colour) {
    const std::string command = "convert -size " + std::to_string(width) + "x" +
                                std::to_string(height) + " xc:black -fill " + quoted(colour) +
                                " -draw 'rectangle 0,0 " + std::to_string(width / 2 - 1) + "," +
                                std::to_string(height - 1) + "' " + quoted(path) + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// A little-endian TIFF whose first image is `width` × `height` grey
// pixels, dark on the left half and lit on the right, and whose SubIFDs
// entry leads to a reduced-resolution image whose JPEGInterchangeFormat
// is the JPEG `preview`, as a NEF keeps its large preview.
inline bool write_raw_like(const std::string& path, int width, int height,
                           const std::vector<std::uint8_t>& preview, int preview_width,
                           int preview_height) {
    std::vector<std::uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t value;
        std::uint32_t count = 1;
    };
    const auto directory = [&](const std::vector<Entry>& entries) {
        const std::size_t at = b.size();
        b.resize(at + 2 + 12 * entries.size() + 4, 0);
        put(at, static_cast<std::uint32_t>(entries.size()), 2);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t e = at + 2 + 12 * i;
            put(e, entries[i].tag, 2);
            put(e + 2, entries[i].type, 2);
            put(e + 4, entries[i].count, 4);
            put(e + 8, entries[i].value, entries[i].type == 3 ? 2 : 4);
        }
        return at;
    };
    constexpr std::uint16_t kShort = 3, kLong = 4;
    const auto pixels = static_cast<std::uint32_t>(width * height);
    // The first directory, the sub-image's, then the two images.
    const std::uint32_t first_size = 2 + 12 * 12 + 4, sub_size = 2 + 12 * 9 + 4;
    const std::uint32_t sub_at = 8 + first_size, pixels_at = sub_at + sub_size;
    const std::uint32_t preview_at = pixels_at + pixels;
    directory({{254, kLong, 0},
               {256, kLong, static_cast<std::uint32_t>(width)},
               {257, kLong, static_cast<std::uint32_t>(height)},
               {258, kShort, 8},
               {259, kShort, 1},
               {262, kShort, 1},
               {273, kLong, pixels_at},
               {277, kShort, 1},
               {278, kLong, static_cast<std::uint32_t>(height)},
               {279, kLong, pixels},
               {330, kLong, sub_at},
               {50706, 1, 0x00000401, 4}});  // DNGVersion 1.4.0.0, four bytes
    directory({{254, kLong, 1},
               {256, kLong, static_cast<std::uint32_t>(preview_width)},
               {257, kLong, static_cast<std::uint32_t>(preview_height)},
               {258, kShort, 8},
               {259, kShort, 7},
               {262, kShort, 6},
               {277, kShort, 3},
               {513, kLong, preview_at},
               {514, kLong, static_cast<std::uint32_t>(preview.size())}});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.push_back(x < width / 2 ? 0 : 255);
    b.insert(b.end(), preview.begin(), preview.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

// Writes the photo to `path` (its format by the extension: .jpg, .tif;
// a RAW-like TIFF whatever the extension where it has a preview colour).
// Returns false when a tool failed.
inline bool make_photo(const std::string& path, const TestPhoto& photo) {
    if (!photo.preview_colour.empty()) {
        const std::string jpeg = path + ".preview.jpg";
        if (!draw_halves(jpeg, 320, 240, photo.preview_colour)) return false;
        std::ifstream in(jpeg, std::ios::binary);
        const std::vector<std::uint8_t> preview{std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>()};
        std::remove(jpeg.c_str());
        if (preview.empty() || !write_raw_like(path, photo.width, photo.height, preview, 320, 240))
            return false;
    } else if (!draw_halves(path, photo.width, photo.height, photo.colour)) {
        return false;
    }
    std::string tags = {};
    if (!photo.taken.empty()) tags += " -DateTimeOriginal=" + quoted(photo.taken);
    if (!photo.sub_seconds.empty()) tags += " -SubSecTimeOriginal=" + quoted(photo.sub_seconds);
    if (!photo.offset.empty()) tags += " -OffsetTimeOriginal=" + quoted(photo.offset);
    if (photo.orientation) tags += " -Orientation#=" + std::to_string(photo.orientation);
    const std::string thumbnail = path + ".thumb.jpg";
    if (!photo.thumbnail_colour.empty()) {
        // The thumbnail drawn as the picture is: its left half coloured.
        if (std::system(("convert -size 160x120 xc:black -fill " + quoted(photo.thumbnail_colour) +
                         " -draw 'rectangle 0,0 79,119' " + quoted(thumbnail) + " 2>/dev/null")
                            .c_str()) != 0)
            return false;
        tags += " '-ThumbnailImage<=" + thumbnail + "'";
    }
    if (tags.empty()) return true;
    const int status =
        std::system(("exiftool -q -q -overwrite_original" + tags + " " + quoted(path)).c_str());
    if (!photo.thumbnail_colour.empty()) std::remove(thumbnail.c_str());
    return status == 0;
}

}  // namespace kronabel::testing
