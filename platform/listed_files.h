#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "file_identity.h"

namespace kronabel {

// The files of one listing: their names in natural order, packed one after
// the other, and at the same position the identity each file had when it
// was listed. A name is found by a binary search over the names, so no
// table per name is built.
class ListedFiles {
  public:
    // Files in any order; a name given more than once keeps the identity
    // given last.
    static ListedFiles sorted(std::vector<std::pair<std::string, FileIdentity>> files);

    void reserve(std::size_t files, std::size_t name_bytes);
    // Adds a file after the others: files are added in natural order.
    void add(std::string_view name, const FileIdentity& identity);

    std::size_t size() const { return identities_.size(); }
    std::string_view name(std::size_t i) const {
        const std::size_t begin = i ? ends_[i - 1] : 0;
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }
    const FileIdentity& identity(std::size_t i) const { return identities_[i]; }
    // The identity `name` had when it was listed; null when it was not.
    const FileIdentity* find(std::string_view name) const;
    // The same, where `next` is the position after the name found last: a
    // run asks for the names in their order, so that position is looked at
    // before any search. `next` is left after the name found.
    const FileIdentity* find(std::string_view name, std::size_t& next) const;

  private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
    std::vector<FileIdentity> identities_;
};

// Lets go of listings no longer shown on a thread of its own: freeing a
// large one takes a while, and nothing need wait for it.
class ListingRelease {
  public:
    ListingRelease() = default;
    ~ListingRelease();
    ListingRelease(const ListingRelease&) = delete;
    ListingRelease& operator=(const ListingRelease&) = delete;
    void release(std::shared_ptr<const ListedFiles> listing);

  private:
    std::thread thread_;
};

}  // namespace kronabel
