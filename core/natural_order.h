#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kronabel {

// Natural, case-insensitive order of names, as file managers show a folder:
// "IMG_9.JPG" before "IMG_10.JPG". Ties fall back to a plain byte comparison
// so that the order is total.
bool natural_less(std::string_view a, std::string_view b);

// A key whose plain byte order is the natural order: natural_less(a, b)
// holds exactly when key(a) < key(b), or the keys are equal and a < b.
// Sorting many names by their keys is much faster than comparing them.
std::string natural_key(std::string_view name);

// The first 16 bytes of `name`'s natural key (zeros after its end), as
// two big-endian numbers: where two names' prefixes differ, they order
// the names as the keys do; where they are equal, natural_less decides.
struct KeyPrefix {
    std::uint64_t high = 0, low = 0;
    bool operator==(const KeyPrefix&) const = default;
    bool operator<(const KeyPrefix& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
};
KeyPrefix natural_key_prefix(std::string_view name);

// Sorts names into natural order.
void natural_sort(std::vector<std::string>& names);

}  // namespace kronabel
