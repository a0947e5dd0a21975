#include "posix_folder_renamer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>

#include "error_numbers.h"
#include "fat_names.h"
#include "posix_volume.h"

namespace kronabel {

namespace {

// Internal answers of a link attempt, beside errno values.
constexpr int kLinksRefused = -1;        // the file system cannot link: use placeholders
constexpr int kLinkRefusedForFile = -2;  // this file cannot be linked: a placeholder for it

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool flag_refused(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP;
}

bool links_refused(int err) {
    return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EINVAL;
}

std::string random_token() {
    std::uint64_t value = 0;
    if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
        value = static_cast<std::uint64_t>(getpid()) * 0x9E3779B97F4A7C15ULL ^
                static_cast<std::uint64_t>(time(nullptr));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A random even second of 1990 to 1999 that none of `taken` is: FAT keeps
// times to two seconds, and no camera of today stamps a photo then.
std::int64_t random_mark(const std::unordered_set<std::int64_t>& taken) {
    constexpr std::int64_t kFrom = 631152000, kSeconds = 946684800 - kFrom;  // 1990, 2000
    for (;;) {
        std::uint64_t value = 0;
        if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
            value = static_cast<std::uint64_t>(clock());
        const std::int64_t mark =
            kFrom + static_cast<std::int64_t>(value % static_cast<std::uint64_t>(kSeconds / 2)) * 2;
        if (taken.count(mark) == 0) return mark;
    }
}

// "name (n).ext" for "name.ext".
std::string numbered(const std::string& like, int n) {
    const auto dot = like.rfind('.');
    const auto stem_end = dot == std::string::npos || dot == 0 ? like.size() : dot;
    return like.substr(0, stem_end) + " (" + std::to_string(n) + ")" + like.substr(stem_end);
}

}  // namespace

PosixFolderRenamer::PosixFolderRenamer(const NativePath& folder)
    : PosixFolderRenamer(folder, Options{}) {}

PosixFolderRenamer::PosixFolderRenamer(const NativePath& folder, Options options)
    : folder_(folder.native()),
      journal_(options.journal_folder ? RenameJournal(*options.journal_folder) : RenameJournal()),
      expected_(std::move(options.expected)),
      renamed_(std::move(options.renamed)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    dir_fd_ = options.opened >= 0 ? fcntl(options.opened, F_DUPFD_CLOEXEC, 0)
                                  : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd_ < 0) {
        open_error_ = error_number_from_errno(errno);
        return;
    }
    // The folder listed may have been replaced since (by another folder, or
    // a link to one): rename nothing there.
    struct stat st {};
    if (options.listed &&
        (fstat(dir_fd_, &st) != 0 || FolderIdentity{st.st_dev, st.st_ino} != *options.listed)) {
        ::close(dir_fd_);
        dir_fd_ = -1;
        open_error_ = kErrorPathNotFound;
    }
}

std::string PosixFolderRenamer::identity() const {
    struct stat st {};
    if (dir_fd_ < 0 || fstat(dir_fd_, &st) != 0) return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::optional<FolderIdentity> PosixFolderRenamer::parse_identity(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    try {
        return FolderIdentity{static_cast<dev_t>(std::stoull(text.substr(0, colon))),
                              static_cast<ino_t>(std::stoull(text.substr(colon + 1)))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

PosixFolderRenamer::~PosixFolderRenamer() {
    if (dir_fd_ >= 0) ::close(dir_fd_);
}

FileIdentity PosixFolderRenamer::identity_of(const char* name) const {
    struct stat st {};
    return fstatat(dir_fd_, name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? FileIdentity::of(st)
                                                                 : FileIdentity{};
}

int PosixFolderRenamer::prepare(const std::vector<std::pair<NativePath, NativePath>>& plan) {
    return write_plan(plan, false);
}

int PosixFolderRenamer::prepare(const std::vector<std::pair<NativePath, NativePath>>& plan,
                                const std::vector<std::size_t>& shots) {
    if (dir_fd_ < 0) return open_error_;
    bool together = false;
    for (const std::size_t n : shots) together = together || n > 1;
    if (expected_)
        for (const auto& [from, to] : plan) {
            if (expected_->find(from.native())) continue;
            struct stat st {};
            if (fstatat(dir_fd_, from.c_str(), &st, 0) == 0)
                found_.emplace(from.native(), FileIdentity::of(st));
        }
    return write_plan(plan, together, shots);
}

int PosixFolderRenamer::write_plan(const std::vector<std::pair<NativePath, NativePath>>& plan,
                                   bool needed, const std::vector<std::size_t>& shots) {
    if (dir_fd_ < 0) return open_error_;
    if (plan.empty()) return 0;
    RunPlan run;
    run.folder = real_path_of(dir_fd_);
    run.token = random_token();
    // Where a rename without replacing is one step, nothing needs the
    // plan on disk; elsewhere it carries the evidence of the run's own.
    const bool on_disk = journal_.wanted() && (needed || !renames_in_one_step(dir_fd_));
    if (on_disk) {
        run.volume = volume_of(dir_fd_);
        run.inodes_kept = keeps_inode_numbers(dir_fd_);
    }
    inodes_kept_ = on_disk ? run.inodes_kept : keeps_inode_numbers(dir_fd_);
    std::unordered_set<std::int64_t> times;
    run.renames.reserve(plan.size());
    for (const auto& [from, to] : plan) {
        PlannedRename r{from.native(), to.native(), {}, 1};
        if (on_disk) {
            struct stat st {};
            if (fstatat(dir_fd_, r.from.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                r.file = FileIdentity::of(st);
                r.links = static_cast<std::uint64_t>(st.st_nlink);
                if (!run.inodes_kept) r.file.inode = 0;
                times.insert(r.file.mtime_s);
            }
        }
        run.renames.push_back(std::move(r));
    }
    run.mark = random_mark(times);
    for (std::size_t first = 0, s = 0; s < shots.size(); first += shots[s++])
        if (shots[s] > 1 && first + shots[s] <= plan.size()) run.shots.push_back({first, shots[s]});
    if (on_disk) {
        if (run.folder.empty()) return kErrorPathNotFound;
        if (const int err = journal_.write(run)) return error_number_from_errno(err);
    }
    const std::size_t at = plans_.size();
    for (std::size_t k = 0; k < run.renames.size(); ++k)
        planned_.add(std::move(run.renames[k].from), std::move(run.renames[k].to), Planned{at, k});
    run.renames.clear();
    plans_.push_back(std::move(run));
    return 0;
}

const PosixFolderRenamer::Planned* PosixFolderRenamer::planned(const std::string& from,
                                                               const std::string& to) const {
    return planned_.find(from, to);
}

void PosixFolderRenamer::make_durable() {
    if (dir_fd_ < 0) return;
    // The folder's entries, then whatever else of the volume the kernel
    // still holds (a FAT driver writes its metadata back much later).
    if (fsync(dir_fd_) != 0) {
        // Not every file system syncs a folder; syncfs below covers it.
    }
    if (syncfs(dir_fd_) != 0) {
        // Nothing more can be done here; the renames stand as they are.
    }
}

int PosixFolderRenamer::hold(const char* name) {
    // Made without being opened: on FUSE a file still open (its release
    // comes later, on its own) is hidden under a name of its own when it is
    // renamed over or removed, one more entry in the folder. The mark is
    // set the same way, by name.
    if (!current_) return EINVAL;
    if (mknodat(dir_fd_, name, S_IFREG | 0600, 0) != 0) return errno;
    const std::int64_t mark = plans_[current_->plan].mark;
    const timespec times[2] = {{static_cast<time_t>(mark), 0}, {static_cast<time_t>(mark), 0}};
    if (utimensat(dir_fd_, name, times, AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        unlinkat(dir_fd_, name, 0);
        return err;
    }
    // Its number tells it from a file put in its place only where the file
    // system keeps numbers; elsewhere the mark alone tells.
    placeholder_ = inodes_kept_ ? identity_of(name) : FileIdentity{};
    return 0;
}

void PosixFolderRenamer::keep_time(const char* name, const FileIdentity& before) const {
    // fusefat can give a file renamed over another name the time of the
    // rename: the photo's own time is put back, by name (nothing opened).
    struct stat now {};
    if (fstatat(dir_fd_, name, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        (now.st_mtim.tv_sec == before.mtime_s && now.st_mtim.tv_nsec == before.mtime_ns))
        return;
    // Both times given: fusefat does not take one of them left out.
    const timespec times[2] = {now.st_atim, {static_cast<time_t>(before.mtime_s), before.mtime_ns}};
    if (utimensat(dir_fd_, name, times, AT_SYMLINK_NOFOLLOW) != 0) {
        // The file is renamed all the same; only its time is the rename's.
    }
}

bool PosixFolderRenamer::still_ours(const char* name) const {
    struct stat named {};
    if (fstatat(dir_fd_, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // Written into by another program, or replaced by a file of its own.
    if (!S_ISREG(named.st_mode) || named.st_size != 0 || !current_) return false;
    if (named.st_mtim.tv_sec != plans_[current_->plan].mark) return false;
    // FUSE FAT numbers a file afresh whenever the kernel forgets it, even
    // while mounted: there the mark alone tells.
    if (!inodes_kept_) return true;
    return static_cast<std::uint64_t>(named.st_dev) == placeholder_.device &&
           static_cast<std::uint64_t>(named.st_ino) == placeholder_.inode;
}

bool PosixFolderRenamer::release(const char* name) {
    const bool gone = !still_ours(name) || unlinkat(dir_fd_, name, 0) == 0;
    if (!gone) journal_.keep();
    return gone;
}

int PosixFolderRenamer::move(const char* from, const char* to) {
    if (method_ == Method::NoReplace) {
        if (renameat2(dir_fd_, from, dir_fd_, to, RENAME_NOREPLACE) == 0) return 0;
        if (!flag_refused(errno)) return errno;
        method_ = Method::Link;
    }
    if (method_ == Method::Link) {
        const int err = move_by_link(from, to);
        if (err != kLinksRefused && err != kLinkRefusedForFile) return err;
        if (err == kLinksRefused) method_ = Method::Placeholder;
    }
    return move_by_placeholder(from, to);
}

int PosixFolderRenamer::move_by_link(const char* from, const char* to) {
    int err = 0;
    if (linkat(dir_fd_, from, dir_fd_, to, 0) == 0) {
        if (unlinkat(dir_fd_, from, 0) != 0) {
            err = errno;
            // Back to the one name it had.
            if (unlinkat(dir_fd_, to, 0) != 0) journal_.keep();
        }
    } else {
        err = errno;
        if (err == EMLINK) {
            err = kLinkRefusedForFile;
        } else if (links_refused(err)) {
            // A file of another user cannot be linked where hard links are
            // protected (fs.protected_hardlinks): that is this file, not
            // the file system.
            struct stat st {};
            const bool others = fstatat(dir_fd_, from, &st, 0) == 0 && st.st_uid != geteuid();
            err = err == EPERM && others ? kLinkRefusedForFile : kLinksRefused;
        }
    }
    return err;
}

int PosixFolderRenamer::move_by_placeholder(const char* from, const char* to) {
    // Such a file system is most often a card's FAT: names it refuses are
    // refused here, before it is asked (some FAT drivers lose the file on
    // a rename to such a name).
    if (fat_refuses(to)) return EINVAL;
    // The file as it is before the move: its time is put back after it.
    struct stat st {};
    if (fstatat(dir_fd_, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    const FileIdentity moving = FileIdentity::of(st);
    // A name taken already is refused by the placeholder's exclusive
    // creation (EEXIST), without a question of its own.
    int err = hold(to);
    // Refused for a name it allows: there is no room for one more entry.
    if (err == EPERM) err = ENOSPC;
    if (err == 0) {
        // Another program that wrote into the placeholder or put a file of
        // its own in its place has taken the name.
        if (!still_ours(to)) {
            err = EEXIST;
        } else if (renameat(dir_fd_, from, dir_fd_, to) != 0) {
            err = errno;
            release(to);
        } else {
            keep_time(to, moving);
        }
    }
    return err;
}

// The target exists under a name that differs from the old one only in
// case. On a case-insensitive file system that may be the file itself:
// move it aside, and if the target is then gone it was. A change that
// cannot finish puts the file back under its old name, or where that has
// been taken meanwhile, under a free visible name.
int PosixFolderRenamer::move_case_only(const char* from, const char* to) {
    if (renames_in_one_step(dir_fd_)) {
        // These kernel file systems number their files for good: two names
        // of one inode are one file under two spellings (a folder that
        // ignores case), two inodes are two files. (FUSE gives the two
        // spellings of one file two numbers.)
        struct stat a {
        }, b{};
        if (fstatat(dir_fd_, from, &a, AT_SYMLINK_NOFOLLOW) == 0 &&
            fstatat(dir_fd_, to, &b, AT_SYMLINK_NOFOLLOW) == 0 && !same_inode(a, b))
            return EEXIST;
        // The change takes two steps even here: planned on disk first.
        if (journal_.wanted()) {
            if (write_plan({{from, to}}, true) != 0) return EIO;
            current_ = planned(from, to);
        }
    }
    const std::string temp = plans_[current_->plan].temporary_name(current_->index);
    int err = move(from, temp.c_str());
    if (err == 0) {
        err = move(temp.c_str(), to);
        if (err != 0 && move(temp.c_str(), from) != 0) {
            const int aside = move_aside(temp.c_str(), from);
            if (aside != 0 && aside != EEXIST) journal_.keep();
        }
    }
    return err;
}

std::string PosixFolderRenamer::aside_name(const std::string& like, int n) {
    return numbered(like, n);
}

int PosixFolderRenamer::move_aside(const char* from, const std::string& like) {
    int err = EEXIST;
    const Planned* before = current_;
    for (int n = 1; n < 1000 && err == EEXIST; ++n) {
        const std::string name = aside_name(like, n);
        // Planned like any rename, so that a placeholder it makes bears a
        // mark a later start can prove.
        current_ = planned(from, name);
        if (!current_) {
            if (prepare({{from, name}}) != 0) {
                err = EIO;
                break;
            }
            current_ = planned(from, name);
        }
        err = move(from, name.c_str());
        if (err == 0) aside_ = name;
    }
    current_ = before;
    return err;
}

int PosixFolderRenamer::check_file(const NativePath& from, FileIdentity& file) {
    // Only a regular file (or a link to one) is renamed: a folder or
    // anything else that took the listed name since is not the file chosen,
    // nor is another file under that name (a card swapped in the reader).
    struct stat st {};
    if (fstatat(dir_fd_, from.c_str(), &st, 0) != 0) return error_number_from_errno(errno);
    if (!S_ISREG(st.st_mode)) return kErrorFileNotFound;
    file = FileIdentity::of(st);
    if (expected_) {
        const FileIdentity* listed = expected_->find(from.native(), expected_next_);
        if (!listed) {
            const auto it = found_.find(from.native());
            listed = it == found_.end() ? nullptr : &it->second;
        }
        if (!listed || !(*listed == file)) return kErrorFileNotFound;
    }
    return 0;
}

int PosixFolderRenamer::rename_shot(const std::vector<std::pair<NativePath, NativePath>>& shot) {
    if (dir_fd_ < 0) return open_error_;
    // Every file still the one planned, and every new name free, before
    // any of them moves.
    for (const auto& [from, to] : shot) {
        FileIdentity file;
        if (const int error = check_file(from, file)) return error;
        struct stat st {};
        if (from.native() != to.native() && !equal_ignoring_case(from.native(), to.native()) &&
            fstatat(dir_fd_, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return error_number_from_errno(EEXIST);
    }
    for (std::size_t i = 0; i < shot.size(); ++i) {
        if (const int error = rename(shot[i].first, shot[i].second)) {
            const NativePath aside = aside_;
            // The shot's files moved so far go back to the names they had.
            while (i-- > 0)
                if (shot[i].first.native() != shot[i].second.native() &&
                    !move_back(shot[i].second.native(), shot[i].first.native()))
                    journal_.keep();
            aside_ = aside;
            return error;
        }
    }
    return 0;
}

bool PosixFolderRenamer::move_back(const std::string& to, const std::string& from) {
    current_ = planned(to, from);
    if (!current_) {
        if (prepare({{to, from}}) != 0) return false;
        current_ = planned(to, from);
    }
    if (move(to.c_str(), from.c_str()) != 0) return false;
    if (renamed_ && !renamed_->empty() && renamed_->back().first == to) renamed_->pop_back();
    return true;
}

int PosixFolderRenamer::rename(const NativePath& from, const NativePath& to) {
    if (dir_fd_ < 0) return open_error_;
    aside_.clear();
    FileIdentity file;
    if (const int error = check_file(from, file)) return error;
    if (from.native() == to.native()) return 0;
    // A rename outside the plans given is a plan of its own.
    current_ = planned(from.native(), to.native());
    if (!current_) {
        if (const int err = prepare({{from, to}})) return err;
        current_ = planned(from.native(), to.native());
    }
    int err = move(from.c_str(), to.c_str());
    if (err == EEXIST && equal_ignoring_case(from.native(), to.native()))
        err = move_case_only(from.c_str(), to.c_str());
    if (err) return error_number_from_errno(err);
    if (renamed_) renamed_->emplace_back(to.native(), file);
    return 0;
}

}  // namespace kronabel
