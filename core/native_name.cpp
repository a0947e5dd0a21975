/*
 * Converts names between the UTF-8 text shown to the user and the native form used for renaming,
 * and completes folder paths with a separator.
 */
#include "native_name.h"

#include "utf8.h"

namespace kronabel {

std::string display_name(const NativePath& name) {
#ifdef _WIN32
    const auto u8 = name.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return valid_utf8(name.native());
#endif
}

NativePath native_name(const std::string& utf8) {
    // The char8_t string makes the path read the bytes as UTF-8, whatever the narrow encoding is.
    return NativePath(std::u8string(utf8.begin(), utf8.end()));
}

NativePath with_trailing_separator(const NativePath& folder) {
    auto text = folder.native();
    // On Windows "/" separates as well as "\\".
    const bool ends_with_separator =
        !text.empty() && (text.back() == NativePath::preferred_separator || text.back() == '/');
    if (!ends_with_separator) text += NativePath::preferred_separator;
    return NativePath(std::move(text));
}

}  // namespace kronabel
