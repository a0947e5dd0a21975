// The next start's look at a rename that a kill or a card pulled out
// left half done, as the journal tells it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "posix_folder_renamer.h"
#include "rename_journal.h"

namespace kronabel {

namespace {

std::set<std::string> names_in(int dir_fd) {
    std::set<std::string> names;
    const int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = readdir(dir)) names.insert(e->d_name);
    closedir(dir);
    return names;
}

// Whether two names are the one file that a link gave a second name.
bool same_file(int dir_fd, const char* a, const char* b) {
    struct stat x {
    }, y{};
    if (fstatat(dir_fd, a, &x, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstatat(dir_fd, b, &y, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (x.st_dev == y.st_dev && x.st_ino == y.st_ino) return true;
    // Some FUSE file systems number the two names differently.
    return x.st_nlink >= 2 && y.st_nlink >= 2 && x.st_size == y.st_size &&
           x.st_mtim.tv_sec == y.st_mtim.tv_sec && x.st_mtim.tv_nsec == y.st_mtim.tv_nsec;
}

}  // namespace

bool recover_interrupted_rename(const std::string& path) {
    const auto pending = RenameJournal::pending(path);
    if (!pending) return false;
    PosixFolderRenamer folder(pending->folder);
    const int fd = folder.folder_fd();
    // The card is not there now: keep the journal for a later start.
    if (fd < 0) return false;
    // The folder's own listing, not the kernel's cache of look-ups, which
    // a case-insensitive FUSE file system leaves stale.
    const auto names = names_in(fd);
    const auto has = [&](const std::string& name) { return names.count(name) > 0; };
    const char* from = pending->from.c_str();
    const char* to = pending->to.c_str();
    const char* temp = pending->temp.c_str();
    switch (pending->kind) {
        case RenameKind::Link:
            if (has(from) && has(to) && same_file(fd, from, to)) unlinkat(fd, from, 0);
            break;
        case RenameKind::Placeholder:
            if (has(from) && has(to)) folder.remove_if_empty(to);
            break;
        case RenameKind::CaseOnly:
            if (!has(temp)) break;
            if (pending->stage <= 1 && has(from) && folder.is_empty_file(temp)) {
                unlinkat(fd, temp, 0);  // the file never left its old name
                break;
            }
            // The file is under the temporary name: on to the name it was
            // going to (the new one, or back to the old one).
            const char* target = pending->stage <= 2 ? to : from;
            const char* other = pending->stage <= 2 ? from : to;
            if (pending->stage >= 2 && has(target)) folder.remove_if_empty(target);
            if (folder.move(temp, target) != 0) folder.move(temp, other);
            break;
    }
    RenameJournal::clear(path);
    return true;
}

}  // namespace kronabel
