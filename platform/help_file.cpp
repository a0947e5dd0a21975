/*
 * Tries two folders in turn for a help file: for /usr/bin, that folder and then
 * /usr/share/kronabel.
 */
#include "help_file.h"

#include <system_error>

namespace kronabel {

std::optional<NativePath> find_help_file(const std::string& name,
                                         const NativePath& program_folder) {
    const NativePath data_folder = program_folder.parent_path() / "share" / "kronabel";
    for (const auto& folder : {program_folder, data_folder}) {
        // With an error code, a candidate that can't be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        const NativePath candidate = folder / native_name(name);
        if (!folder.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace kronabel
