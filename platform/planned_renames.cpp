#include "planned_renames.h"

namespace kronabel {

void PlannedRenames::add(std::string from, std::string to, Place place) {
    if (by_name_made_) by_name_[key(from, to)] = entries_.size();
    entries_.push_back({std::move(from), std::move(to), place});
}

const PlannedRenames::Place* PlannedRenames::find(const std::string& from,
                                                  const std::string& to) const {
    // The next entry holds the rename where it is of the latest plan: no
    // later one can hold it instead.
    if (next_ < entries_.size()) {
        const Entry& e = entries_[next_];
        if (e.place.plan == entries_.back().place.plan && e.from == from && e.to == to) {
            ++next_;
            return &e.place;
        }
    }
    if (!by_name_made_) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            by_name_[key(entries_[i].from, entries_[i].to)] = i;
        by_name_made_ = true;
    }
    const auto it = by_name_.find(key(from, to));
    if (it == by_name_.end()) return nullptr;
    next_ = it->second + 1;
    return &entries_[it->second].place;
}

}  // namespace kronabel
