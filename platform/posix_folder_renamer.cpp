#include "posix_folder_renamer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>
#include <string_view>

#include "error_numbers.h"
#include "fat_names.h"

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

// "name (n).ext" for "name.ext".
std::string numbered(const std::string& like, int n) {
    const auto dot = like.rfind('.');
    const auto stem_end = dot == std::string::npos || dot == 0 ? like.size() : dot;
    return like.substr(0, stem_end) + " (" + std::to_string(n) + ")" + like.substr(stem_end);
}

}  // namespace

PosixFolderRenamer::PosixFolderRenamer(const NativePath& folder, Options options)
    : folder_(folder.native()),
      journal_(options.journal_folder ? RenameJournal(*options.journal_folder) : RenameJournal()),
      expected_(std::move(options.expected)),
      renamed_(std::move(options.renamed)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    dir_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

int PosixFolderRenamer::hold(const char* name) {
    if (const int err = noted(journal_.placeholder_intended(name))) return err;
    // Made without being opened: on FUSE a file still open (its release
    // comes later, on its own) is hidden under a name of its own when it is
    // renamed over or removed, one more entry in the folder.
    if (mknodat(dir_fd_, name, S_IFREG | 0600, 0) != 0) return errno;
    struct stat st {};
    fstatat(dir_fd_, name, &st, AT_SYMLINK_NOFOLLOW);
    placeholder_ = FileIdentity::of(st);
    if (const int err = noted(journal_.placeholder_made(name, placeholder_))) {
        release(name);
        return err;
    }
    return 0;
}

bool PosixFolderRenamer::still_ours(const char* name) const {
    struct stat named {};
    if (fstatat(dir_fd_, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // Written into by another program, or replaced by a file of its own.
    if (!S_ISREG(named.st_mode) || named.st_size != 0) return false;
    return named.st_ino == 0 || (static_cast<std::uint64_t>(named.st_dev) == placeholder_.device &&
                                 static_cast<std::uint64_t>(named.st_ino) == placeholder_.inode);
}

bool PosixFolderRenamer::release(const char* name) {
    const bool gone = !still_ours(name) || unlinkat(dir_fd_, name, 0) == 0;
    if (!gone) dirty_ = true;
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
    if (!in_case_only_) {
        if (const int err =
                journal_.begin(RenameKind::Link, folder_, from, to, {}, identity_of(from)))
            return err;
    }
    int err = noted(journal_.link_intended(from, to));
    if (err == 0 && linkat(dir_fd_, from, dir_fd_, to, 0) == 0) {
        if (unlinkat(dir_fd_, from, 0) != 0) {
            err = errno;
            // Back to the one name it had.
            if (unlinkat(dir_fd_, to, 0) != 0) dirty_ = true;
        }
    } else if (err == 0) {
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
    if (!in_case_only_ && !dirty_) journal_.end();
    return err;
}

int PosixFolderRenamer::move_by_placeholder(const char* from, const char* to) {
    // Such a file system is most often a card's FAT: names it refuses are
    // refused here, before it is asked (some FAT drivers lose the file on
    // a rename to such a name).
    if (fat_refuses(to)) return EINVAL;
    if (!in_case_only_) {
        struct stat st {};
        if (fstatat(dir_fd_, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
        if (const int err =
                journal_.begin(RenameKind::Placeholder, folder_, from, to, {}, identity_of(from)))
            return err;
    }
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
        }
    }
    if (!in_case_only_ && !dirty_) journal_.end();
    return err;
}

// The target exists under a name that differs from the old one only in
// case. On a case-insensitive file system that may be the file itself:
// move it aside, and if the target is then gone it was. A change that
// cannot finish puts the file back under its old name, or where that has
// been taken meanwhile, under a free visible name.
int PosixFolderRenamer::move_case_only(const char* from, const char* to) {
    std::string temp;
    int err = EEXIST;
    in_case_only_ = true;
    const FileIdentity file = identity_of(from);
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = ".kronabel-" + std::to_string(getpid()) + "-" + std::to_string(++temp_counter_);
        if ((err = journal_.begin(RenameKind::CaseOnly, folder_, from, to, temp, file))) break;
        err = move(from, temp.c_str());
        if (err != 0 && !dirty_) journal_.end();
    }
    if (err == 0) {
        err = move(temp.c_str(), to);
        if (err != 0) {
            best_effort_ = true;
            if (move(temp.c_str(), from) != 0) {
                const int aside = move_aside(temp.c_str(), from);
                if (aside != 0 && aside != EEXIST) dirty_ = true;
            }
            best_effort_ = false;
        }
        if (!dirty_) journal_.end();
    }
    in_case_only_ = false;
    return err;
}

int PosixFolderRenamer::move_aside(const char* from, const std::string& like) {
    int err = EEXIST;
    for (int n = 1; n < 1000 && err == EEXIST; ++n) {
        const std::string name = numbered(like, n);
        if ((err = noted(journal_.aside_intended(name)))) break;
        err = move(from, name.c_str());
        if (err == 0) aside_ = name;
    }
    return err;
}

int PosixFolderRenamer::rename(const NativePath& from, const NativePath& to) {
    if (dir_fd_ < 0) return open_error_;
    aside_.clear();
    // Only a regular file (or a link to one) is renamed: a folder or
    // anything else that took the listed name since is not the file chosen,
    // nor is another file under that name (a card swapped in the reader).
    struct stat st {};
    if (fstatat(dir_fd_, from.c_str(), &st, 0) != 0) return error_number_from_errno(errno);
    if (!S_ISREG(st.st_mode)) return kErrorFileNotFound;
    const FileIdentity file = FileIdentity::of(st);
    if (expected_) {
        const FileIdentity* listed = expected_->find(from.native());
        if (!listed || !(*listed == file)) return kErrorFileNotFound;
    }
    if (from.native() == to.native()) return 0;
    int err = move(from.c_str(), to.c_str());
    if (err == EEXIST && equal_ignoring_case(from.native(), to.native()))
        err = move_case_only(from.c_str(), to.c_str());
    if (err) return error_number_from_errno(err);
    if (renamed_) (*renamed_)[to.native()] = file;
    return 0;
}

}  // namespace kronabel
