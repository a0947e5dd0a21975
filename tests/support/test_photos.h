#pragma once

// Photos made for the tests by ImageMagick and exiftool: a plain picture
// of a chosen size and colour, with the EXIF fields a camera writes.

#include <cstdlib>
#include <string>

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
};

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Writes the photo to `path` (its format by the extension: .jpg, .tif).
// Returns false when a tool failed.
inline bool make_photo(const std::string& path, const TestPhoto& photo) {
    const std::string size = std::to_string(photo.width) + "x" + std::to_string(photo.height);
    // A picture whose left half is the colour and right half black, so a
    // turned picture can be told from an upright one.
    std::string command = "convert -size " + size + " xc:black -fill " + quoted(photo.colour) +
                          " -draw 'rectangle 0,0 " + std::to_string(photo.width / 2 - 1) + "," +
                          std::to_string(photo.height - 1) + "' " + quoted(path);
    if (std::system((command + " 2>/dev/null").c_str()) != 0) return false;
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
