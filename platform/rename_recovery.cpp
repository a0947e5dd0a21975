// A later start's look at the renames that a kill or a card pulled out
// left half done, as the journals tell them. Recovery acts on what it finds
// in the folder, not on how far the journal says the rename got, so that
// running it again after it was killed itself is safe: it removes only a
// placeholder proven its own and a second link proven to be the same file,
// and it moves a file under a temporary name to a visible name without
// replacing anything, through a renamer that journals its own steps.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "posix_folder_renamer.h"
#include "rename_journal.h"

namespace kronabel {

namespace {

// Seconds a FAT time stamp may lag (two-second steps), and how long after
// its record a placeholder can have been made.
constexpr std::int64_t kStampLag = 2;
constexpr std::int64_t kStepWindow = 120;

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

class Settling {
  public:
    Settling(const JournaledRename& r, const std::string& journal_folder)
        : r_(r), folder_(r.folder, {journal_folder, std::nullopt, nullptr, nullptr}) {}

    // Puts the rename right; returns whether nothing of it is left to do.
    bool settle() {
        fd_ = folder_.folder_fd();
        // The card is not there now: keep the record for a later start.
        if (fd_ < 0) return false;
        look();
        for (const auto& p : r_.placeholders)
            if (is_our_placeholder(p)) remove(p.name);
        for (const auto& [source, second] : r_.links) remove_second_link(source, second);
        if (!r_.temp.empty() && present(r_.temp)) {
            // The file is under the temporary name: on to the new name, else
            // back to the old one, else to a free visible name.
            const char* temp = r_.temp.c_str();
            if (folder_.move(temp, r_.to.c_str()) != 0 &&
                folder_.move(temp, r_.from.c_str()) != 0 && folder_.move_aside(temp, r_.from) != 0)
                return false;
            look();
        }
        // Settled once the file is under a visible name of the rename's. A
        // folder that holds none of them is not the folder of the rename
        // (an empty mount point while the card is out): keep the record.
        if (!r_.temp.empty() && present(r_.temp)) return false;
        for (const auto* name : {&r_.from, &r_.to})
            if (present(*name)) return true;
        for (const auto& name : r_.aside)
            if (present(name)) return true;
        return false;
    }

  private:
    void look() {
        // The folder's own listing, not the kernel's cache of look-ups,
        // which a case-insensitive FUSE file system leaves stale.
        names_ = names_in(fd_);
    }
    bool present(const std::string& name) const { return names_.count(name) > 0; }
    bool stat_of(const std::string& name, struct stat& st) const {
        return present(name) && fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    void remove(const std::string& name) {
        if (unlinkat(fd_, name.c_str(), 0) == 0) names_.erase(name);
    }

    // An empty file of ours: the one recorded when it was made, or, where
    // the kill came before that record, one made in the seconds after the
    // rename began. Only while another of the rename's names holds a file,
    // so that the file itself, if empty, is never taken for one.
    bool is_our_placeholder(const JournaledRename::Placeholder& p) const {
        struct stat st {};
        if (!stat_of(p.name, st) || !S_ISREG(st.st_mode) || st.st_size != 0) return false;
        const FileIdentity now = FileIdentity::of(st);
        if (p.made) {
            if (now.mtime_s != p.made->mtime_s || now.mtime_ns != p.made->mtime_ns) return false;
            // Inode numbers hold while the volume stays mounted.
            if (now.device == p.made->device && now.inode != 0 && now.inode != p.made->inode)
                return false;
        } else if (now.mtime_s < r_.time_s - kStampLag || now.mtime_s > r_.time_s + kStepWindow) {
            return false;
        }
        for (const auto* other : {&r_.from, &r_.to, &r_.temp}) {
            struct stat o {};
            if (*other != p.name && stat_of(*other, o) && S_ISREG(o.st_mode) && !same_inode(o, st))
                return true;
        }
        return false;
    }

    // Two names of one file, from a link whose unlink never came: the
    // temporary name goes if it is one of them, else the old name.
    void remove_second_link(const std::string& source, const std::string& second) {
        struct stat a {
        }, b{};
        if (!stat_of(source, a) || !stat_of(second, b) || !same_inode(a, b)) return;
        remove(second == r_.temp ? second : source);
    }

    const JournaledRename& r_;
    PosixFolderRenamer folder_;
    int fd_ = -1;
    std::set<std::string> names_;
};

}  // namespace

int recover_interrupted_renames(const std::string& folder) {
    int recovered = 0;
    for (const auto& path : RenameJournal::files_in(folder)) {
        const JournalContents journal = RenameJournal::read(path);
        if (journal.bad) {
            std::fprintf(stderr, "kronabel: the rename journal %s is kept and not acted on: %s\n",
                         path.c_str(), journal.why.c_str());
            continue;
        }
        bool all_settled = true;
        for (const auto& rename : journal.renames) {
            if (rename.ended) continue;
            if (Settling(rename, folder).settle())
                ++recovered;
            else
                all_settled = false;
        }
        if (all_settled) ::unlink(path.c_str());
    }
    return recovered;
}

}  // namespace kronabel
