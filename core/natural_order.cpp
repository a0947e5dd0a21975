#include "natural_order.h"

#include <algorithm>
#include <cstdint>

namespace kronabel {

namespace {

// The value of the digit at `s[i]` (0-9) and its length in bytes, or -1:
// the half-width digits and the full-width ones (U+FF10 to U+FF19, which
// Japanese names often carry) count alike.
struct Digit {
    int value;
    std::size_t length;
};
Digit digit_at(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') return {c - '0', 1};
    if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBC) {
        const auto last = static_cast<unsigned char>(s[i + 2]);
        if (last >= 0x90 && last <= 0x99) return {last - 0x90, 3};
    }
    return {-1, 1};
}

bool is_digit(std::string_view s, std::size_t i) {
    return digit_at(s, i).value >= 0;
}

unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// The significant digits of the digit run at `i` (leading zeros left
// out), as '0'-'9'; moves `i` past the run.
std::string digit_run(std::string_view s, std::size_t& i) {
    std::string digits;
    for (Digit d = digit_at(s, i); i < s.size() && d.value >= 0;
         d = i < s.size() ? digit_at(s, i) : Digit{-1, 1}) {
        if (d.value != 0 || !digits.empty()) digits += static_cast<char>('0' + d.value);
        i += d.length;
    }
    return digits;
}

// Compares two digit runs by value; returns <0, 0 or >0 and moves both
// positions past their runs.
int compare_numbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
    const std::string x = digit_run(a, i), y = digit_run(b, j);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}
}  // namespace

bool natural_less(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a, i) && is_digit(b, j)) {
            if (const int c = compare_numbers(a, i, b, j)) return c < 0;
            continue;
        }
        const auto ca = fold(a[i]), cb = fold(b[j]);
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    return a < b;
}

namespace {
// Writes the natural key of `name` through `out`, one byte at a time,
// until `out` returns false.
template <typename Out>
void write_key(std::string_view name, Out out) {
    for (std::size_t i = 0; i < name.size();) {
        if (!is_digit(name, i)) {
            if (!out(static_cast<char>(fold(name[i++])))) return;
            continue;
        }
        // A digit run: a marker that sorts as a digit does against any
        // other character, one more than its count of significant digits
        // (never a NUL), the digits.
        const std::string digits = digit_run(name, i);
        if (!out('0') || !out(static_cast<char>(std::min<std::size_t>(digits.size(), 254) + 1)))
            return;
        for (const char d : digits)
            if (!out(d)) return;
    }
}
}  // namespace

std::string natural_key(std::string_view name) {
    std::string key;
    key.reserve(name.size() + 4);
    write_key(name, [&key](char c) {
        key += c;
        return true;
    });
    return key;
}

KeyPrefix natural_key_prefix(std::string_view name) {
    std::uint64_t word[2] = {0, 0};
    std::size_t n = 0;
    write_key(name, [&](char c) {
        word[n / 8] |= std::uint64_t{static_cast<unsigned char>(c)} << (56 - 8 * (n % 8));
        return ++n < 16;
    });
    return {word[0], word[1]};
}

void natural_sort(std::vector<std::string>& names) {
    // The prefix of each name's key decides most comparisons without
    // touching the strings; equal ones are compared in full.
    struct Entry {
        KeyPrefix prefix;
        std::uint32_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const auto& name : names)
        entries.push_back({natural_key_prefix(name), static_cast<std::uint32_t>(entries.size())});
    std::sort(entries.begin(), entries.end(), [&names](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return natural_less(names[a.index], names[b.index]);
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const auto& e : entries) sorted.push_back(std::move(names[e.index]));
    names = std::move(sorted);
}

}  // namespace kronabel
