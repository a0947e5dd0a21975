#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kronabel {

// Decodes UTF-8 one code point at a time. Invalid or truncated sequences
// decode to U+FFFD and consume one byte, so every byte string decodes.
class Utf8Reader {
  public:
    explicit Utf8Reader(std::string_view text) : text_(text) {}
    bool done() const { return pos_ >= text_.size(); }
    // The next code point; `bytes` receives the bytes it was decoded from.
    char32_t next(std::string_view* bytes = nullptr);

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Length in characters (code points).
std::size_t code_point_count(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

void append_utf8(std::string& out, char32_t cp);

// The text without its trailing U+0020 spaces (other blanks stay).
std::string trim_trailing_spaces(std::string_view text);

}  // namespace kronabel
