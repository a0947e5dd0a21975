#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "native_name.h"

namespace kronabel {

// A file of the same shot as a renamed photo, and the name it takes.
struct CompanionRename {
    std::size_t photo;  // the photo's position in the run
    std::string from;
    std::string to;
};

// A name as the companion rule compares it: its native bytes, or UTF-8
// where names are UTF-16; and the native name of such a text.
std::string companion_text(const NativePath& name);
NativePath companion_path(const std::string& text);

// The files of the same shot as each photo of a run: in `folder_names`,
// those with the photo's stem and another extension (IMG_0001.CR2,
// IMG_0001.XMP beside IMG_0001.JPG) or named after the whole photo with
// ".xmp" (IMG_0001.JPG.xmp), stems and extensions compared without regard
// to ASCII case. Each takes the photo's new stem and keeps its own
// extension (photo001.CR2, photo001.JPG.xmp). A file that is itself renamed
// by the run, or that belongs to two of its photos, is no one's companion.
// In run order, each photo's companions in the order of `folder_names`.
std::vector<CompanionRename> companion_renames(
    const std::vector<std::string>& folder_names,
    const std::vector<std::pair<std::string, std::string>>& run);  // old, new

}  // namespace kronabel
