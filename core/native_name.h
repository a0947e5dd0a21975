#pragma once

#include <filesystem>
#include <string>

namespace kronabel {

// A file or folder as the operating system names it: its exact native bytes
// (or UTF-16 units on Windows), never re-encoded on the way to a rename.
using NativePath = std::filesystem::path;

// The text shown for a native name: UTF-8, with U+FFFD where the name is not
// valid UTF-8.
std::string display_name(const NativePath& name);

// The native name written by the user's UTF-8 text.
NativePath native_name(const std::string& utf8);

// The folder path with the native separator appended, unless it already
// ends with one (a root).
NativePath with_trailing_separator(const NativePath& folder);

}  // namespace kronabel
