#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/native_name.h"

namespace kronabel {

// A photo made ready for the tip: 32-bit BGRA rows, turned as the camera
// recorded it and fitted within a square of `side` pixels, and its caption
// (date taken and size).
struct Win32Photo {
    std::vector<std::uint32_t> pixels;  // empty when the file is no picture WIC reads
    int width = 0;
    int height = 0;
    std::wstring caption;
    bool from_preview = false;
    int orientation = 1;
};

// Reads the file without writing it: its EXIF thumbnail where it has one
// large enough (the program's own EXIF reader finds it), else WIC's decode
// scaled down. COM must be set up on the calling thread.
Win32Photo decode_photo(const NativePath& file, int side);

// Rows of `width` × `height` pixels turned and mirrored from EXIF
// orientation 1 … 8 to upright; `width` and `height` become the result's.
std::vector<std::uint32_t> upright_pixels(const std::vector<std::uint32_t>& pixels, int& width,
                                          int& height, int orientation);

}  // namespace kronabel
