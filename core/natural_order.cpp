#include "natural_order.h"

namespace kronabel {

namespace {
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Compares two digit runs by value; returns <0, 0 or >0 and moves both
// positions past their runs.
int compare_numbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
    while (i < a.size() && a[i] == '0') ++i;
    while (j < b.size() && b[j] == '0') ++j;
    const std::size_t start_a = i, start_b = j;
    while (i < a.size() && is_digit(a[i])) ++i;
    while (j < b.size() && is_digit(b[j])) ++j;
    const std::size_t len_a = i - start_a, len_b = j - start_b;
    if (len_a != len_b) return len_a < len_b ? -1 : 1;
    return a.substr(start_a, len_a).compare(b.substr(start_b, len_b));
}
}  // namespace

bool natural_less(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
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

}  // namespace kronabel
