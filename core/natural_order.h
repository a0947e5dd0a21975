#pragma once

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

// Sorts names into natural order.
void natural_sort(std::vector<std::string>& names);

}  // namespace kronabel
