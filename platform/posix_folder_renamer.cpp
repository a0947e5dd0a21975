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

}  // namespace

PosixFolderRenamer::PosixFolderRenamer(const NativePath& folder, Options options)
    : folder_(folder.native()), journal_(options.journal) {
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

bool PosixFolderRenamer::is_empty_file(const char* name) const {
    struct stat st {};
    return fstatat(dir_fd_, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_size == 0;
}

void PosixFolderRenamer::remove_if_empty(const char* name) {
    if (is_empty_file(name)) unlinkat(dir_fd_, name, 0);
}

int PosixFolderRenamer::hold(const char* name) {
    const int fd =
        openat(dir_fd_, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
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
    if (!in_case_only_) journal_.begin(RenameKind::Link, folder_, from, to);
    int err = 0;
    if (linkat(dir_fd_, from, dir_fd_, to, 0) == 0) {
        if (unlinkat(dir_fd_, from, 0) != 0) {
            err = errno;
            unlinkat(dir_fd_, to, 0);  // back to the one name it had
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
    if (!in_case_only_) journal_.end();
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
        journal_.begin(RenameKind::Placeholder, folder_, from, to);
    }
    int err = hold(to);
    // Refused for a name it allows: there is no room for one more entry.
    if (err == EPERM) err = ENOSPC;
    if (err == 0 && renameat(dir_fd_, from, dir_fd_, to) != 0) {
        err = errno;
        remove_if_empty(to);
    }
    if (!in_case_only_) journal_.end();
    return err;
}

// The target exists under a name that differs from the old one only in
// case. On a case-insensitive file system that may be the file itself:
// move it aside, and if the target is then gone it was.
int PosixFolderRenamer::move_case_only(const char* from, const char* to) {
    std::string temp;
    int err = EEXIST;
    in_case_only_ = true;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = ".kronabel-" + std::to_string(getpid()) + "-" + std::to_string(++temp_counter_);
        journal_.begin(RenameKind::CaseOnly, folder_, from, to, temp);
        journal_.stage(1);
        err = move(from, temp.c_str());
    }
    if (err == 0) {
        journal_.stage(2);
        err = move(temp.c_str(), to);
        if (err != 0) {
            journal_.stage(3);
            move(temp.c_str(), from);
        }
    }
    journal_.end();
    in_case_only_ = false;
    return err;
}

int PosixFolderRenamer::rename(const NativePath& from, const NativePath& to) {
    if (dir_fd_ < 0) return open_error_;
    // Only a regular file (or a link to one) is renamed: a folder or
    // anything else that took the listed name since is not the file chosen.
    struct stat st {};
    if (fstatat(dir_fd_, from.c_str(), &st, 0) != 0) return error_number_from_errno(errno);
    if (!S_ISREG(st.st_mode)) return kErrorFileNotFound;
    if (from.native() == to.native()) return 0;
    int err = move(from.c_str(), to.c_str());
    if (err == EEXIST && equal_ignoring_case(from.native(), to.native()))
        err = move_case_only(from.c_str(), to.c_str());
    return err ? error_number_from_errno(err) : 0;
}

}  // namespace kronabel
