/*
 * Compares the end of a file name with a pattern's extension, byte by byte.
 */
#include "file_pattern.h"

#include <algorithm>

namespace kronabel {

namespace {
// Folds ASCII letters alone; bytes of multi-byte characters pass through unchanged.
unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}
}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
    if (pattern.size() < 2 || pattern[0] != '*') return false;
    const std::string_view ext = pattern.substr(1);
    // Something must stand before the extension: ".jpg" doesn't match "*.jpg".
    if (name.size() <= ext.size()) return false;
    const std::string_view tail = name.substr(name.size() - ext.size());
    return std::equal(tail.begin(), tail.end(), ext.begin(), ext.end(),
                      [](char a, char b) { return fold(a) == fold(b); });
}

}  // namespace kronabel
