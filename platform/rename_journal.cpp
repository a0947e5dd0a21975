#include "rename_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string_view>

#include "posix_volume.h"

namespace kronabel {

// A journal file is a row of records. Each record is its length in
// decimal digits and a NUL, then that many bytes: its fields, each ended
// by a NUL (a file name may hold any other byte). Each kind of record has
// an exact number of fields:
//   KRONABEL-JOURNAL 2                                    the file's mark
//   R folder volume mark token inodes_kept count          a plan, then
//   S first count                                         its shots, then
//   F from to size mtime_s mtime_ns inode links           `count` files
// The shots come before the files, so that a plan whose files are whole
// has all of its shots.
// A plan is one write: a kill leaves it whole or cut short at the end.
namespace {

constexpr std::string_view kMark = "KRONABEL-JOURNAL";
constexpr std::string_view kVersion = "2";
constexpr std::string_view kPrefix = "journal-";
constexpr std::string_view kToldPrefix = "told-";
constexpr long long kMaxSize = 64LL << 20;  // far more than a run of 32,767 files writes

std::string record(std::initializer_list<std::string_view> parts) {
    std::string body;
    for (const auto part : parts) {
        body += part;
        body += '\0';
    }
    return std::to_string(body.size()) + '\0' + body;
}

template <typename T>
std::string number(T n) {
    return std::to_string(n);
}

// A name of one path component inside a folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

template <typename T>
bool parse(const std::string& text, T& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool hex_token(const std::string& t) {
    return t.size() == 16 && std::all_of(t.begin(), t.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Writes all of `data`; 0 or an errno (ENOSPC for a write that stops short).
int write_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return n < 0 && errno != 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace

RenameJournal::RenameJournal(std::string folder) : wanted_(true), folder_(std::move(folder)) {}

RenameJournal::~RenameJournal() {
    if (fd_ < 0) return;
    ::close(fd_);
    if (!keep_) ::unlink(path_.c_str());
}

int RenameJournal::write(const RunPlan& plan) {
    if (!wanted_) return 0;
    if (folder_.empty()) return EACCES;
    std::string text;
    text.reserve(64 + plan.renames.size() * 96);
    bool made = false;
    if (fd_ < 0) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        char name[64];
        std::snprintf(name, sizeof name, "journal-%020lld-%d",
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, getpid());
        path_ = folder_ + "/" + name;
        fd_ = ::open(path_.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd_ < 0) return errno;
        made = true;
        text = record({kMark, kVersion});
    }
    text += record({"R", plan.folder, plan.volume, number(plan.mark), plan.token,
                    plan.inodes_kept ? "1" : "0", number(plan.renames.size())});
    for (const auto& shot : plan.shots)
        text += record({"S", number(shot.first), number(shot.count)});
    for (const auto& r : plan.renames)
        text += record({"F", r.from, r.to, number(r.file.size), number(r.file.mtime_s),
                        number(r.file.mtime_ns), number(r.file.inode), number(r.links)});
    int err = write_all(fd_, text);
    // Durable before the first rename it allows: the plan's data, and
    // the journal's own entry in its folder.
    if (err == 0 && fdatasync(fd_) != 0) err = errno;
    if (err == 0 && made) err = sync_folder(folder_);
    if (err != 0) {
        // A plan cut short would be read as cut short; one that did not
        // become durable is taken back, and the records before it stay.
        if (ftruncate(fd_, length_) != 0) {
            // The reader leaves a plan cut short at the end out.
        }
        if (made) {
            ::close(fd_);
            fd_ = -1;
            ::unlink(path_.c_str());
        }
        return err;
    }
    length_ += static_cast<long long>(text.size());
    return 0;
}

std::vector<std::string> RenameJournal::files_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name.substr(0, kPrefix.size()) == kPrefix) names.emplace_back(name);
    }
    closedir(dir);
    // The names carry the time they were made: newest first, so that the
    // journal of a recovery is settled before the journal it recovered.
    std::sort(names.rbegin(), names.rend());
    for (auto& name : names) name.insert(0, folder + "/");
    return names;
}

JournalContents RenameJournal::read(const std::string& path) {
    JournalContents out;
    const auto refuse = [&](const char* why) {
        out.plans.clear();
        out.bad = true;
        out.why = why;
        return out;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return refuse("cannot be opened (a link, or not readable)");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        st.st_size > kMaxSize) {
        ::close(fd);
        return refuse("not a regular file of this user's, or too large");
    }
    std::string data;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 &&
           static_cast<long long>(data.size()) <= kMaxSize)
        data.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // Made, and killed before its first plan was written: nothing in it.
    if (data.empty()) return out;

    // The records, each split into its fields; a record cut short at the
    // end is left out.
    std::vector<std::vector<std::string>> records;
    for (std::size_t at = 0; at < data.size();) {
        const auto nul = data.find('\0', at);
        if (nul == std::string::npos || nul - at > 12) break;  // cut short in its length
        std::size_t length = 0;
        if (!parse(data.substr(at, nul - at), length)) return refuse("a length that does not read");
        if (length > data.size() - nul - 1) break;  // cut short in its fields
        const std::string_view body(data.data() + nul + 1, length);
        if (body.empty() || body.back() != '\0') return refuse("a record that does not end");
        std::vector<std::string> f;
        for (std::size_t s = 0, e = body.find('\0'); e != std::string_view::npos;
             s = e + 1, e = body.find('\0', s))
            f.emplace_back(body.substr(s, e - s));
        records.push_back(std::move(f));
        at = nul + 1 + length;
    }
    if (records.empty()) {
        // Cut short in its very first record: nothing was planned yet.
        const std::string mark = record({kMark, kVersion});
        if (mark.compare(0, data.size(), data) == 0) return out;
        return refuse("not a journal of ours");
    }
    if (records[0].size() != 2 || records[0][0] != kMark || records[0][1] != kVersion)
        return refuse("not a journal of ours");
    std::size_t expected = 0;  // files of the last plan still to come
    for (std::size_t i = 1; i < records.size(); ++i) {
        const auto& f = records[i];
        if (f[0] == "R") {
            if (f.size() != 7) return refuse("a plan with a field too many or too few");
            if (expected) return refuse("a plan begun before the last one ended");
            RunPlan plan;
            plan.folder = f[1];
            plan.volume = f[2];
            plan.token = f[4];
            if (plan.folder.empty() || plan.folder.front() != '/' || plan.folder.back() != '/')
                return refuse("a folder that is not absolute");
            if (!parse(f[3], plan.mark) || !hex_token(plan.token) || (f[5] != "0" && f[5] != "1") ||
                !parse(f[6], expected))
                return refuse("a number that does not read");
            plan.inodes_kept = f[5] == "1";
            out.plans.push_back(std::move(plan));
            if (expected == 0) return refuse("a plan of no files");
        } else if (f[0] == "S") {
            if (f.size() != 3) return refuse("a shot with a field too many or too few");
            if (!expected || !out.plans.back().renames.empty())
                return refuse("a shot outside a plan's head");
            RunPlan::Shot shot{};
            if (!parse(f[1], shot.first) || !parse(f[2], shot.count))
                return refuse("a number that does not read");
            const auto& shots = out.plans.back().shots;
            const std::size_t from = shots.empty() ? 0 : shots.back().first + shots.back().count;
            if (shot.count < 2 || shot.first < from || shot.count > expected ||
                shot.first > expected - shot.count)
                return refuse("a shot outside its plan");
            out.plans.back().shots.push_back(shot);
        } else if (f[0] == "F") {
            if (f.size() != 8) return refuse("a file with a field too many or too few");
            if (!expected) return refuse("a file outside a plan");
            PlannedRename r{f[1], f[2], {}, 0};
            if (!plain_name(r.from) || !plain_name(r.to))
                return refuse("a name that is not one path component of its own");
            if (!parse(f[3], r.file.size) || !parse(f[4], r.file.mtime_s) ||
                !parse(f[5], r.file.mtime_ns) || !parse(f[6], r.file.inode) ||
                !parse(f[7], r.links))
                return refuse("a number that does not read");
            out.plans.back().renames.push_back(std::move(r));
            --expected;
        } else {
            return refuse("an unknown record");
        }
    }
    // The last plan cut short: its run was refused before it renamed.
    if (expected) out.plans.pop_back();
    return out;
}

std::vector<UnprovenFinding> untold(const std::string& folder,
                                    const std::vector<UnprovenFinding>& findings) {
    std::set<std::string> journals;
    std::vector<UnprovenFinding> out;
    for (const auto& f : findings) {
        const auto slash = f.journal.rfind('/');
        const std::string name = f.journal.substr(slash == std::string::npos ? 0 : slash + 1);
        journals.insert(name);
        std::string mark = folder;
        mark.append("/").append(kToldPrefix).append(name);
        const int fd =
            ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) continue;  // told before (or cannot be marked: not told again and again)
        ::close(fd);
        out.push_back(f);
    }
    // The marks of journals that are gone.
    if (DIR* dir = opendir(folder.c_str())) {
        std::vector<std::string> stale;
        while (const dirent* e = readdir(dir)) {
            const std::string_view name(e->d_name);
            if (name.substr(0, kToldPrefix.size()) != kToldPrefix) continue;
            const std::string journal(name.substr(kToldPrefix.size()));
            struct stat st {};
            const std::string path = folder + "/";
            if (journals.count(journal) == 0 && lstat((path + journal).c_str(), &st) != 0)
                stale.emplace_back(name);
        }
        closedir(dir);
        const std::string path = folder + "/";
        for (const auto& name : stale) ::unlink((path + name).c_str());
    }
    return out;
}

namespace {

// Makes `path` and its missing parents (0700), refusing a link anywhere it
// makes or ends; whether it is a folder of this user's at the end.
bool private_folder(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace

std::string journal_folder() {
    std::vector<std::string> places;
    const auto absolute = [](const char* v) { return v && v[0] == '/' ? std::string(v) : ""; };
    if (auto state = absolute(std::getenv("XDG_STATE_HOME")); !state.empty())
        places.push_back(state + "/kronabel");
    if (auto home = absolute(std::getenv("HOME")); !home.empty())
        places.push_back(home + "/.local/state/kronabel");
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        places.push_back(std::string(pw->pw_dir) + "/.local/state/kronabel");
    for (const auto& place : places)
        if (private_folder(place) && !forgets_at_reboot(place)) return place;
    return {};
}

}  // namespace kronabel
