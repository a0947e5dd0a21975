/*
 * Holds the extension patterns in two tables, upper and lower case, and picks one by a flag. Both
 * list the same extensions in the same order, so an index means the same extension in either; keep
 * them in step when adding one.
 */
#pragma once

#include <array>
#include <string_view>

namespace kronabel {

inline constexpr std::size_t kPatternCount = 16;

// The extension patterns of the pattern box, upper case and lower case.
inline constexpr std::array<std::string_view, kPatternCount> kUpperPatterns = {
    "*.TXT", "*.DOC", "*.JPG", "*.JPEG", "*.WAV",  "*.BMP", "*.PIC", "*.DAT",
    "*.MP3", "*.MPG", "*.MOV", "*.HTM",  "*.HTML", "*.GIF", "*.ICO", "*.AVI"};
inline constexpr std::array<std::string_view, kPatternCount> kLowerPatterns = {
    "*.txt", "*.doc", "*.jpg", "*.jpeg", "*.wav",  "*.bmp", "*.pic", "*.dat",
    "*.mp3", "*.mpg", "*.mov", "*.htm",  "*.html", "*.gif", "*.ico", "*.avi"};

// 0 selects upper case, any other value lower case.
inline const std::array<std::string_view, kPatternCount>& patterns_for(int lower_case) {
    return lower_case == 0 ? kUpperPatterns : kLowerPatterns;
}

}  // namespace kronabel
