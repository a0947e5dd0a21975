#include "listed_files.h"

#include <algorithm>
#include <system_error>

#include "core/natural_order.h"

namespace kronabel {

ListedFiles ListedFiles::sorted(std::vector<std::pair<std::string, FileIdentity>> files) {
    // A name given more than once keeps the identity given last.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return natural_less(a.first, b.first); });
    ListedFiles listed;
    std::size_t bytes = 0;
    for (const auto& file : files) bytes += file.first.size();
    listed.reserve(files.size(), bytes);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i + 1 == files.size() || files[i + 1].first != files[i].first)
            listed.add(files[i].first, files[i].second);
    return listed;
}

void ListedFiles::reserve(std::size_t files, std::size_t name_bytes) {
    bytes_.reserve(name_bytes);
    ends_.reserve(files);
    identities_.reserve(files);
}

void ListedFiles::add(std::string_view name, const FileIdentity& identity) {
    bytes_.append(name);
    ends_.push_back(bytes_.size());
    identities_.push_back(identity);
}

const FileIdentity* ListedFiles::find(std::string_view name, std::size_t& next) const {
    if (next < size() && this->name(next) == name) return &identities_[next++];
    const FileIdentity* found = find(name);
    if (found) next = static_cast<std::size_t>(found - identities_.data()) + 1;
    return found;
}

const FileIdentity* ListedFiles::find(std::string_view name) const {
    // The natural order is total (ties fall back to the bytes), so the
    // first name not before `name` is `name` itself when it was listed.
    std::size_t low = 0, high = size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (natural_less(this->name(mid), name))
            low = mid + 1;
        else
            high = mid;
    }
    return low < size() && this->name(low) == name ? &identities_[low] : nullptr;
}

ListingRelease::~ListingRelease() {
    if (thread_.joinable()) thread_.join();
}

void ListingRelease::release(std::shared_ptr<const ListedFiles> listing) {
    // A small listing costs less to free than a thread to start.
    constexpr std::size_t kLarge = 4096;
    if (!listing || listing.use_count() > 1 || listing->size() < kLarge) return;
    if (thread_.joinable()) thread_.join();
    try {
        thread_ = std::thread([done = std::move(listing)]() mutable { done.reset(); });
    } catch (const std::system_error&) {
    }
}

}  // namespace kronabel
