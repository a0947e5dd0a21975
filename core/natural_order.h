#pragma once

#include <string_view>

namespace kronabel {

// Natural, case-insensitive order of names, as file managers show a folder:
// "IMG_9.JPG" before "IMG_10.JPG". Ties fall back to a plain byte comparison
// so that the order is total.
bool natural_less(std::string_view a, std::string_view b);

}  // namespace kronabel
