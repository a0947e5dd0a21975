#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kronabel {

// What the EXIF block of a JPEG or TIFF-based file (most RAW formats)
// holds of when and how a photo was taken.
struct ExifFields {
    std::string taken;        // DateTimeOriginal, as written
    std::string sub_seconds;  // SubSecTimeOriginal
    std::string offset;       // OffsetTimeOriginal
    int orientation = 1;      // 1 … 8, as TIFF numbers them; 1 when absent or out of range
    // The embedded JPEG thumbnail, as a place in the bytes given; length 0
    // when there is none or it does not lie wholly inside them.
    std::size_t thumbnail_offset = 0;
    std::size_t thumbnail_length = 0;
};

// Reads the fields from the first bytes of a file. Every offset the file
// gives is checked against `bytes` before it is followed, so a short,
// damaged or hostile file yields what can be read and nothing else: none
// when the bytes are neither a JPEG with an EXIF block nor TIFF.
std::optional<ExifFields> read_exif(std::span<const std::uint8_t> bytes);

// How many first bytes of a file read_exif needs to see, for the EXIF
// block of a JPEG (which lies in its first segments) and a TIFF file's
// first directories.
inline constexpr std::size_t kExifHeadBytes = std::size_t{256} * 1024;

}  // namespace kronabel
