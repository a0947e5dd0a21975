#pragma once

#include <optional>
#include <string>

#include "core/native_name.h"

namespace kronabel {

// Resolves a help file's bare name against the program's folder, then the
// current folder.
std::optional<NativePath> find_help_file(const std::string& name, const NativePath& program_folder,
                                         const NativePath& current_folder);

}  // namespace kronabel
