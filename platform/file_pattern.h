#pragma once

#include <string_view>

namespace kronabel {

// Whether `name` (UTF-8) ends with the extension of the "*.EXT" pattern,
// ignoring case. The whole extension must match: "*.HTM" does not match
// "a.html".
bool matches_pattern(std::string_view name, std::string_view pattern);

}  // namespace kronabel
