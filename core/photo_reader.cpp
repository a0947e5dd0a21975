#include "photo_reader.h"

#include <algorithm>

namespace kronabel {

namespace {

// How many files are read between two looks at whether the read is still
// wanted: enough for a reader's threads to share, few enough that a card
// gives them in well under a second.
constexpr std::size_t kPart = 512;

}  // namespace

std::optional<std::vector<PhotoDates>> dates_unless_replaced(
    PhotoReader& reader, const NativePath& folder, const std::vector<NativePath>& names,
    const std::function<bool()>& replaced) {
    if (names.size() <= kPart) {
        if (replaced()) return std::nullopt;
        return reader.dates(folder, names);
    }
    std::vector<PhotoDates> all;
    all.reserve(names.size());
    std::vector<NativePath> part;
    for (std::size_t first = 0; first < names.size(); first += kPart) {
        if (replaced()) return std::nullopt;
        const std::size_t end = std::min(names.size(), first + kPart);
        part.assign(names.begin() + static_cast<std::ptrdiff_t>(first),
                    names.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<PhotoDates> dates = reader.dates(folder, part);
        if (dates.size() != part.size()) return std::vector<PhotoDates>{};
        std::move(dates.begin(), dates.end(), std::back_inserter(all));
    }
    return all;
}

}  // namespace kronabel
