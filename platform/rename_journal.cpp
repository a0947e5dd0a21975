#include "rename_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace kronabel {

// A journal file starts with a mark of its own; then come records of
// NUL-terminated fields, since a file name may hold any other byte:
//   B kind folder from to temp  device inode size mtime_s mtime_ns  time_s
//   I name                      a placeholder is about to be made
//   H name device inode size mtime_s mtime_ns   the placeholder made
//   K source name               a second link is about to be made
//   A name                      the file is about to go to a free visible name
//   E                           the rename has ended
// Each record is one write, so a kill leaves it whole or not there at all.
namespace {

constexpr std::string_view kMark = "KRONABEL-JOURNAL-1";
constexpr std::string_view kPrefix = "journal-";
constexpr long long kMaxSize = 1 << 20;  // far more than one run writes

std::string fields(std::initializer_list<std::string_view> parts) {
    std::string record;
    for (const auto part : parts) {
        record += part;
        record += '\0';
    }
    return record;
}

std::string number(std::int64_t n) {
    return std::to_string(n);
}
std::string number(std::uint64_t n) {
    return std::to_string(n);
}

// A name of one path component inside a folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

template <typename T>
bool parse(const std::string& text, T& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parse_identity(const std::vector<std::string>& f, std::size_t at, FileIdentity& id) {
    return parse(f[at], id.device) && parse(f[at + 1], id.inode) && parse(f[at + 2], id.size) &&
           parse(f[at + 3], id.mtime_s) && parse(f[at + 4], id.mtime_ns);
}

}  // namespace

RenameJournal::RenameJournal(std::string folder) : wanted_(true), folder_(std::move(folder)) {}

RenameJournal::~RenameJournal() {
    if (fd_ < 0) return;
    ::close(fd_);
    // Every rename in it ended: nothing is left to put right.
    if (!open_record_) ::unlink(path_.c_str());
}

int RenameJournal::append(const std::string& record) {
    if (!wanted_) return 0;
    if (folder_.empty()) return EACCES;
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
        const std::string mark = fields({kMark});
        if (::write(fd_, mark.data(), mark.size()) != static_cast<ssize_t>(mark.size())) {
            const int err = errno ? errno : ENOSPC;
            ::close(fd_);
            fd_ = -1;
            ::unlink(path_.c_str());
            return err;
        }
        length_ = static_cast<long long>(mark.size());
    }
    errno = 0;
    const ssize_t n = ::write(fd_, record.data(), record.size());
    if (n != static_cast<ssize_t>(record.size())) {
        const int err = n < 0 ? errno : ENOSPC;
        // A record cut short would spoil the ones after it.
        if (ftruncate(fd_, length_) != 0) {
            // The reader drops a record cut short at the end.
        }
        return err;
    }
    length_ += n;
    return 0;
}

int RenameJournal::begin(RenameKind kind, const std::string& folder, const std::string& from,
                         const std::string& to, const std::string& temp, const FileIdentity& file) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char k = static_cast<char>(kind);
    const int err =
        append(fields({"B", std::string_view(&k, 1), folder, from, to, temp, number(file.device),
                       number(file.inode), number(file.size), number(file.mtime_s),
                       number(file.mtime_ns), number(static_cast<std::int64_t>(now.tv_sec))}));
    if (err == 0 && wanted_) open_record_ = true;
    return err;
}

int RenameJournal::placeholder_intended(const std::string& name) {
    return append(fields({"I", name}));
}

int RenameJournal::placeholder_made(const std::string& name, const FileIdentity& made) {
    return append(fields({"H", name, number(made.device), number(made.inode), number(made.size),
                          number(made.mtime_s), number(made.mtime_ns)}));
}

int RenameJournal::link_intended(const std::string& source, const std::string& name) {
    return append(fields({"K", source, name}));
}

int RenameJournal::aside_intended(const std::string& name) {
    return append(fields({"A", name}));
}

int RenameJournal::end() {
    const int err = append(fields({"E"}));
    if (err == 0) open_record_ = false;
    return err;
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
        out.renames.clear();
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
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 &&
           static_cast<long long>(data.size()) <= kMaxSize)
        data.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // A record cut short at the end (a full disk) is dropped: its step was
    // refused.
    // Made, and killed before its mark was written: nothing in it.
    if (data.empty()) return out;
    std::vector<std::string> f;
    for (std::size_t start = 0, end = data.find('\0'); end != std::string::npos;
         start = end + 1, end = data.find('\0', start))
        f.push_back(data.substr(start, end - start));
    if (f.empty() || f[0] != kMark) return refuse("not a journal of ours");
    const auto names_it = [&](const JournaledRename& r, const std::string& name) {
        return name == r.from || name == r.to || (!r.temp.empty() && name == r.temp) ||
               std::find(r.aside.begin(), r.aside.end(), name) != r.aside.end();
    };
    for (std::size_t i = 1; i < f.size();) {
        const std::string& tag = f[i];
        const auto left = f.size() - i;
        JournaledRename* current =
            out.renames.empty() || out.renames.back().ended ? nullptr : &out.renames.back();
        if (tag == "B") {
            if (left < 12) break;  // cut short
            if (current) return refuse("a rename begun before the last one ended");
            JournaledRename r;
            const std::string& kind = f[i + 1];
            if (kind.size() != 1 || std::string_view("LPC").find(kind[0]) == std::string_view::npos)
                return refuse("an unknown kind of rename");
            r.kind = static_cast<RenameKind>(kind[0]);
            r.folder = f[i + 2];
            r.from = f[i + 3];
            r.to = f[i + 4];
            r.temp = f[i + 5];
            if (r.folder.empty() || r.folder.front() != '/' || r.folder.back() != '/')
                return refuse("a folder that is not absolute");
            if (!plain_name(r.from) || !plain_name(r.to) || r.from == r.to ||
                (r.kind == RenameKind::CaseOnly
                     ? !plain_name(r.temp) || r.temp == r.from || r.temp == r.to
                     : !r.temp.empty()))
                return refuse("a name that is not one path component of its own");
            if (!parse_identity(f, i + 6, r.file) || !parse(f[i + 11], r.time_s))
                return refuse("a number that does not read");
            out.renames.push_back(std::move(r));
            i += 12;
        } else if (tag == "I" || tag == "A") {
            if (left < 2) break;
            if (!current) return refuse("a step outside a rename");
            const std::string& name = f[i + 1];
            if (!plain_name(name)) return refuse("a name that is not one path component");
            if (tag == "I") {
                if (!names_it(*current, name)) return refuse("a placeholder under another name");
                current->placeholders.push_back({name, std::nullopt});
            } else {
                if (name == current->from || name == current->to || name == current->temp)
                    return refuse("a free name that is not free");
                current->aside.push_back(name);
            }
            i += 2;
        } else if (tag == "H") {
            if (left < 7) break;
            if (!current || current->placeholders.empty() ||
                current->placeholders.back().name != f[i + 1] || current->placeholders.back().made)
                return refuse("a placeholder made that was not intended");
            FileIdentity made;
            if (!parse_identity(f, i + 2, made)) return refuse("a number that does not read");
            current->placeholders.back().made = made;
            i += 7;
        } else if (tag == "K") {
            if (left < 3) break;
            if (!current) return refuse("a step outside a rename");
            if (!plain_name(f[i + 1]) || !plain_name(f[i + 2]) || f[i + 1] == f[i + 2] ||
                !names_it(*current, f[i + 1]) || !names_it(*current, f[i + 2]))
                return refuse("a link between names that are not the rename's");
            current->links.emplace_back(f[i + 1], f[i + 2]);
            i += 3;
        } else if (tag == "E") {
            if (!current) return refuse("an end outside a rename");
            current->ended = true;
            i += 1;
        } else {
            return refuse("an unknown record");
        }
    }
    return out;
}

}  // namespace kronabel
