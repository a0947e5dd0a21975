#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kronabel {

// The number of decimal digits of m (m >= 0).
int decimal_digits(std::int64_t m);

// m written with exactly `width` digits, zero-padded on the left
// (d(m) <= width).
std::string numeric_part(std::int64_t m, int width);

// The extension part: the pattern without its first character.
std::string_view extension_part(std::string_view ext_pattern);

// base name + sequence part + extension part.
std::string sequence_name(std::string_view base_name, std::string_view sequence_part,
                          std::string_view ext_pattern);

}  // namespace kronabel
