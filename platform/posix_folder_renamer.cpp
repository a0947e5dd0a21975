#include "posix_folder_renamer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "error_numbers.h"

namespace kronabel {

namespace {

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

bool link_refused(int err) {
    return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EMLINK || err == EINVAL;
}

}  // namespace

PosixFolderRenamer::PosixFolderRenamer(const NativePath& folder) {
    dir_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd_ < 0) open_errno_ = errno;
}

PosixFolderRenamer::~PosixFolderRenamer() {
    if (dir_fd_ >= 0) ::close(dir_fd_);
}

// Creating the name exclusively asks the file system itself, where a plain
// look-up may answer from a cache that a case-insensitive FUSE file system
// leaves stale after a case-only rename.
int PosixFolderRenamer::probe(const char* name) const {
    const int fd =
        openat(dir_fd_, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    unlinkat(dir_fd_, name, 0);
    return 0;
}

bool PosixFolderRenamer::exists(const char* name) const {
    struct stat st {};
    return fstatat(dir_fd_, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int PosixFolderRenamer::move(const char* from, const char* to) {
    if (method_ == Method::NoReplace) {
        if (renameat2(dir_fd_, from, dir_fd_, to, RENAME_NOREPLACE) == 0) return 0;
        if (!flag_refused(errno)) return errno;
        method_ = Method::Link;
    }
    if (method_ == Method::Link) {
        if (linkat(dir_fd_, from, dir_fd_, to, 0) == 0) {
            if (unlinkat(dir_fd_, from, 0) == 0) return 0;
            const int err = errno;
            unlinkat(dir_fd_, to, 0);  // back to the one name it had
            return err;
        }
        if (!link_refused(errno)) return errno;
        method_ = Method::CheckThenRename;
    }
    // The file system offers no atomic way: check, then rename.
    if (const int taken = probe(to)) return taken;
    return renameat(dir_fd_, from, dir_fd_, to) == 0 ? 0 : errno;
}

// The target exists under a name that differs from the old one only in
// case. On a case-insensitive file system that may be the file itself:
// move it aside, and if the target is then gone it was.
int PosixFolderRenamer::move_case_only(const char* from, const char* to) {
    std::string temp;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = ".kronabel-" + std::to_string(getpid()) + "-" + std::to_string(++temp_counter_);
        err = move(from, temp.c_str());
    }
    if (err) return err;
    if (probe(to) == EEXIST) {
        move(temp.c_str(), from);
        return EEXIST;
    }
    if (const int back = move(temp.c_str(), to)) {
        move(temp.c_str(), from);
        return back;
    }
    return 0;
}

int PosixFolderRenamer::rename(const NativePath& from, const NativePath& to) {
    if (dir_fd_ < 0) return error_number_from_errno(open_errno_);
    if (from.native() == to.native()) return exists(from.c_str()) ? 0 : 53;
    int err = move(from.c_str(), to.c_str());
    if (err == EEXIST && equal_ignoring_case(from.native(), to.native()))
        err = move_case_only(from.c_str(), to.c_str());
    return err ? error_number_from_errno(err) : 0;
}

}  // namespace kronabel
