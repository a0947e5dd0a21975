#pragma once

#include <string_view>

namespace kronabel {

// Whether a FAT-family file system (a camera's card) refuses `name`: one
// of " * / : < > ? \ | or a control character, a trailing dot or space,
// or more than 255 UTF-16 units (a character beyond the BMP takes two).
inline bool fat_refuses(std::string_view name) {
    if (name.empty()) return true;
    std::size_t units = 0;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
            return true;
        if ((u & 0xC0) != 0x80) ++units;  // UTF-8 lead bytes
        if (u >= 0xF0) ++units;           // four bytes: a surrogate pair
    }
    return units > 255 || name.back() == '.' || name.back() == ' ';
}

}  // namespace kronabel
