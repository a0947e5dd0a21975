#pragma once

#include <string>
#include <string_view>

namespace kronabel {

// A name as a case-insensitive file system (FAT, exFAT, Windows) compares
// it: each letter that has an upper-case form in its table written upper
// case, everything else as it is. Bytes that are not UTF-8 stay as they
// are, so distinct undecodable names stay distinct.
std::string folded_name(std::string_view name);

}  // namespace kronabel
