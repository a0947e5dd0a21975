#pragma once

#include <string_view>

namespace kronabel {

// Whether a FAT-family file system (a camera's card) refuses `name`: one
// of " * / : < > ? \ | or a control character, a trailing dot or space,
// or more than 255 characters.
inline bool fat_refuses(std::string_view name) {
    if (name.empty()) return true;
    std::size_t characters = 0;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
            return true;
        if ((u & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
    }
    return characters > 255 || name.back() == '.' || name.back() == ' ';
}

}  // namespace kronabel
