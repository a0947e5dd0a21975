#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kronabel {

// Where each rename of a folder's plans stands: which plan, and its place
// in it. A flat table in the order the renames were planned: a run asks
// for them in that order, so the next one is looked at first, and a table
// by name is made only when another is asked for. Where a rename was
// planned more than once, the latest plan holds it.
class PlannedRenames {
  public:
    struct Place {
        std::size_t plan;
        std::size_t index;
    };
    void add(std::string from, std::string to, Place place);
    // The place of the latest plan of this rename; null when none has it.
    const Place* find(const std::string& from, const std::string& to) const;

  private:
    struct Entry {
        std::string from, to;
        Place place;
    };
    static std::string key(const std::string& from, const std::string& to) {
        return from + '\0' + to;
    }
    // A deque: the place of a rename stays where it is while more are
    // planned (a renamer holds it through the moves of its rename).
    std::deque<Entry> entries_;
    mutable std::size_t next_ = 0;  // the entry a run asks for next
    // The entry of each rename, made on the first question out of order.
    mutable bool by_name_made_ = false;
    mutable std::unordered_map<std::string, std::size_t> by_name_;
};

}  // namespace kronabel
