#include "folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/natural_order.h"

namespace kronabel {

namespace {

// Names handed to a thread at a time: enough that the hand-over costs
// little against the calls, few enough that every thread gets some.
constexpr std::size_t kBatch = 1024;
constexpr unsigned kMostThreads = 6;
constexpr std::size_t kReadBuffer = 32 * 1024;

// A regular file one thread found: where its name is in that thread's
// bytes, the prefix of its natural key (which decides most comparisons
// without reading the name) and its identity.
struct Entry {
    KeyPrefix prefix;
    std::size_t offset;
    std::size_t length;
    FileIdentity identity;
};

// What one thread found: the names one after the other, and the entries.
struct Run {
    std::string bytes;
    std::vector<Entry> entries;
    std::string_view name(const Entry& e) const {
        return std::string_view(bytes).substr(e.offset, e.length);
    }
};

bool before(const Run& ra, const Entry& a, const Run& rb, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return natural_less(ra.name(a), rb.name(b));
}

// The names read so far, handed out in batches (each a string of names
// ended by NUL), and the sorted runs of regular files made of them.
class Work {
  public:
    explicit Work(int dir_fd) : dir_fd_(dir_fd) {}

    void add(std::string batch) {
        {
            const std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    void all_read() {
        {
            const std::lock_guard lock(mutex_);
            all_read_ = true;
        }
        ready_.notify_all();
    }
    // Takes one batch and asks the identity of each of its names, keeping
    // the regular files in `found`. Without `wait`, takes only a batch
    // that is there; with it, waits for one until all are read. Returns
    // whether it took one.
    bool take(Run& found, bool wait) {
        std::string batch;
        {
            std::unique_lock lock(mutex_);
            if (wait) ready_.wait(lock, [&] { return !batches_.empty() || all_read_; });
            if (batches_.empty()) return false;
            batch = std::move(batches_.front());
            batches_.pop_front();
        }
        for (std::size_t at = 0; at < batch.size();) {
            const char* name = batch.c_str() + at;
            const std::string_view view(name);
            at += view.size() + 1;
            struct stat st {};
            if (fstatat(dir_fd_, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
            found.entries.push_back(
                {natural_key_prefix(view), found.bytes.size(), view.size(), FileIdentity::of(st)});
            found.bytes.append(view);
        }
        return true;
    }
    std::size_t waiting() {
        const std::lock_guard lock(mutex_);
        return batches_.size();
    }
    // Sorts what one thread found into a run of its own.
    void finish(Run found) {
        std::sort(found.entries.begin(), found.entries.end(),
                  [&found](const Entry& a, const Entry& b) { return before(found, a, found, b); });
        const std::lock_guard lock(mutex_);
        runs_.push_back(std::move(found));
    }
    // A thread's part: batches until all are read and taken.
    void take_all() {
        Run found;
        while (take(found, true)) {
        }
        finish(std::move(found));
    }
    std::vector<Run>& runs() { return runs_; }

  private:
    int dir_fd_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> batches_;
    bool all_read_ = false;
    std::vector<Run> runs_;
};

// The sorted runs merged into one listing.
void merge(const std::vector<Run>& runs, FolderListing& listing) {
    std::size_t total = 0, bytes = 0;
    for (const auto& run : runs) {
        total += run.entries.size();
        bytes += run.bytes.size();
    }
    listing.files.reserve(total, bytes);
    listing.names.reserve(total);
    std::vector<std::size_t> at(runs.size(), 0);
    for (std::size_t n = 0; n < total; ++n) {
        std::size_t best = runs.size();
        for (std::size_t r = 0; r < runs.size(); ++r)
            if (at[r] < runs[r].entries.size() &&
                (best == runs.size() ||
                 before(runs[r], runs[r].entries[at[r]], runs[best], runs[best].entries[at[best]])))
                best = r;
        const Entry& e = runs[best].entries[at[best]++];
        const std::string_view name = runs[best].name(e);
        listing.files.add(name, e.identity);
        listing.names.emplace_back(name);
    }
}

// Whether an entry of this type may be a regular file once links are
// followed (the type is not always known).
bool may_be_file(unsigned char type) {
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

// Starts up to `count` threads taking batches; where the system gives
// fewer, the ones there (and the reading thread) do the work.
void start_threads(std::vector<std::thread>& threads, unsigned count, Work& work) {
    try {
        for (unsigned i = 0; i < count; ++i) threads.emplace_back([&work] { work.take_all(); });
    } catch (const std::system_error&) {
    }
}

}  // namespace

unsigned listing_threads() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int count = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::clamp(static_cast<unsigned>(count), 1u, kMostThreads);
}

FolderListing list_folder_files(const NativePath& folder,
                                const std::function<bool(std::string_view)>& accept) {
    FolderListing listing;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return listing;
    struct stat st {};
    if (fstat(fd, &st) == 0) listing.folder = FolderIdentity{st.st_dev, st.st_ino};
    Work work(fd);
    // The other threads start only once a folder has more names than one
    // batch: a small folder is listed on this thread alone.
    std::vector<std::thread> threads;
    const unsigned others = listing_threads() - 1;
    std::string batch;
    std::size_t in_batch = 0;
    Run mine;  // what this thread finds
    const auto buffer = std::make_unique<std::uint64_t[]>(kReadBuffer / sizeof(std::uint64_t));
    char* const bytes = reinterpret_cast<char*>(buffer.get());
    for (;;) {
        const ssize_t got = getdents64(fd, bytes, kReadBuffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(bytes + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name.empty() || name[0] == '.' || !may_be_file(entry->d_type) || !accept(name))
                continue;
            batch.append(name.data(), name.size() + 1);
            if (++in_batch < kBatch) continue;
            work.add(std::move(batch));
            batch = {};
            in_batch = 0;
            if (threads.empty()) start_threads(threads, others, work);
            // Names are asked about soon after they are read, while the
            // file system still has them at hand: where the others fall
            // behind, this thread takes a batch too.
            while (work.waiting() > threads.size()) work.take(mine, false);
        }
    }
    if (!batch.empty()) work.add(std::move(batch));
    work.all_read();
    while (work.take(mine, true)) {
    }
    work.finish(std::move(mine));
    for (auto& t : threads) t.join();
    close(fd);
    merge(work.runs(), listing);
    return listing;
}

}  // namespace kronabel
