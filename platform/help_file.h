#pragma once

#include <optional>
#include <string>

#include "core/native_name.h"

namespace kronabel {

// Resolves a help file's bare name against the program's own folder, then
// its installed data folder (<prefix>/share/kronabel beside <prefix>/bin).
// Never the current folder: a file in the user's card or download folder
// must not decide what the desktop opens.
std::optional<NativePath> find_help_file(const std::string& name, const NativePath& program_folder);

}  // namespace kronabel
