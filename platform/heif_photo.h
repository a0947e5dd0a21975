#pragma once

#include <string>

#include "core/photo_reader.h"

namespace kronabel {

// Whether the file begins as a HEIF image that libheif decodes (a phone's
// or camera's HEIC, an AVIF), by its first bytes.
bool is_heif_file(const NativePath& file);

// A HEIF photo as libheif reads it, opening it for reading only.
struct HeifPhoto {
    // Its picture decoded (from its smallest thumbnail whose longer side
    // is at least half of the side asked for, else the image itself),
    // turned and mirrored by the file's own transformations, so that its
    // orientation is 1 whatever its EXIF block says, and reduced to less
    // than twice the side asked for; its size as it stands. No date: that
    // is in the EXIF block.
    PhotoPreview preview;
    std::string exif;  // the primary image's EXIF block from its TIFF header on; empty when none
};

// `side` 0: the size and the EXIF block only, nothing decoded. Nothing at
// all where the file cannot be read.
HeifPhoto read_heif(const NativePath& file, int side);

}  // namespace kronabel
