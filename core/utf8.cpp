/*
 * Walks text as UTF-8 code points and writes code points back as bytes. The reader's next() alone
 * decides what is valid; counting and repair loop over it until done(), so they agree on where a
 * bad sequence ends. A bad sequence costs one byte per call, so each call moves on and the loops
 * end.
 */
#include "utf8.h"

namespace kronabel {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

// Call this only while done() is false, because the lead byte is read straight away. For E3 81 82
// the lead leaves 3, then 3 << 6 | 1 is 0xC1, and 0xC1 << 6 | 2 is 0x3042.
char32_t Utf8Reader::next(std::string_view* bytes) {
    const auto start = pos_;
    const auto lead = static_cast<unsigned char>(text_[pos_]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    }
    // Leads 80 to C1 and F5 to FF matched no branch above and still have length 0.
    bool valid = length != 0 && start + length <= text_.size();
    for (std::size_t i = 1; valid && i < length; ++i) {
        const auto c = static_cast<unsigned char>(text_[start + i]);
        valid = is_continuation(c);
        cp = (cp << 6) | (c & 0x3F);
    }
    // min refuses overlong forms: E0 80 80 decodes to 0, which is below 0x800. Surrogates and
    // values past 0x10FFFF are refused as well.
    if (valid && length > 1) valid = cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!valid) {
        length = 1;
        cp = kReplacement;
    }
    pos_ = start + length;
    if (bytes) *bytes = text_.substr(start, length);
    return cp;
}

std::size_t code_point_count(std::string_view text) {
    std::size_t n = 0;
    for (Utf8Reader r(text); !r.done(); r.next()) ++n;
    return n;
}

// cp must be a code point that UTF-8 may hold, since its size is used just to pick the number of
// bytes.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    Utf8Reader r(bytes);
    while (!r.done()) {
        std::string_view raw;
        const char32_t cp = r.next(&raw);
        // A U+FFFD that was already in the input spans three bytes and is copied as it is.
        if (cp == kReplacement && raw.size() == 1 && static_cast<unsigned char>(raw[0]) >= 0x80)
            append_utf8(out, cp);
        else
            out.append(raw);
    }
    return out;
}

std::string trim_trailing_spaces(std::string_view text) {
    // Empty text, or text of spaces alone, finds npos and gives an empty string.
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : text.substr(0, end + 1));
}

}  // namespace kronabel
