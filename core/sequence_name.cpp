/*
 * Puts a new file name together from base name, sequence part and extension, and supplies the
 * digit count and zero padding for numeric sequences.
 */
#include "sequence_name.h"

#include "utf8.h"

namespace kronabel {

int decimal_digits(std::int64_t m) {
    int digits = 1;
    while (m >= 10) {
        m /= 10;
        ++digits;
    }
    return digits;
}

// Pads but never cuts: 7 at width 3 gives "007", while 1234 at width 3 stays "1234". Callers that
// need a fixed length must check the digits first, as change_suu does.
std::string numeric_part(std::int64_t m, int width) {
    const std::string digits = std::to_string(m);
    const auto pad = width > static_cast<int>(digits.size())
                         ? static_cast<std::size_t>(width) - digits.size()
                         : std::size_t{0};
    return std::string(pad, '0') + digits;
}

// "*.TXT" gives ".TXT". A whole UTF-8 character is dropped, not one byte, and an empty pattern
// stays empty.
std::string_view extension_part(std::string_view ext_pattern) {
    if (ext_pattern.empty()) return ext_pattern;
    std::string_view first;
    Utf8Reader(ext_pattern).next(&first);
    return ext_pattern.substr(first.size());
}

std::string sequence_name(std::string_view base_name, std::string_view sequence_part,
                          std::string_view ext_pattern) {
    const auto ext = extension_part(ext_pattern);
    std::string name;
    name.reserve(base_name.size() + sequence_part.size() + ext.size());
    name.append(base_name).append(sequence_part).append(ext);
    return name;
}

}  // namespace kronabel
