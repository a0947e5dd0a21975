// A later start's look at the renames that a kill, a card pulled out or a
// power cut left half done, as the plans in the journals tell them.
// Recovery acts on evidence it finds in the folder, never on how far a run
// may have got, so that running it again after it was killed itself is
// safe, and only in the folder it can prove is the run's: opened by its
// real path without following a link, on the recorded volume. It removes
// an empty file only while it bears the run's mark and another name of
// its rename holds the file; it moves a file from a temporary name of the
// run only while the file has its recorded size and time, through a
// renamer that plans its own steps; it removes a second name of a file
// only where the plan's link count proves the run made it. Whatever it
// cannot prove it leaves, and reports.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "posix_folder_renamer.h"
#include "posix_volume.h"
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

enum class Outcome { Settled, Away, Unproven };

std::string identity_key(const PlannedRename& r) {
    return std::to_string(r.file.size) + ":" + std::to_string(r.file.mtime_s) + ":" +
           std::to_string(r.file.mtime_ns);
}

class Settling {
  public:
    // `known`: every name that the journal's plans give a file of the
    // same size and time, where a later plan of it may have moved it.
    Settling(const RunPlan& plan, const std::string& journal_folder,
             const std::multimap<std::string, std::string>& known)
        : plan_(plan), journal_folder_(journal_folder), known_(known) {}
    ~Settling() {
        if (fd_ >= 0) ::close(fd_);
    }
    Settling(const Settling&) = delete;
    Settling& operator=(const Settling&) = delete;

    Outcome settle() {
        fd_ = open_folder_without_links(plan_.folder);
        if (fd_ < 0) {
            // Not there now (its card is out): kept for a later start. A
            // link on the way is not the recorded folder.
            if (errno == ENOENT) return Outcome::Away;
            unproven_.push_back(plan_.folder);
            return Outcome::Unproven;
        }
        // Another card at the same place, or a folder that does not say
        // which volume it is on where the run's did.
        if (!plan_.volume.empty() && volume_of(fd_) != plan_.volume) {
            unproven_.push_back(plan_.folder);
            return Outcome::Unproven;
        }
        PosixFolderRenamer renamer(plan_.folder,
                                   {journal_folder_, std::nullopt, nullptr, nullptr, fd_});
        renamer_ = &renamer;
        look();
        for (std::size_t k = 0; k < plan_.renames.size(); ++k) settle_one(k);
        for (const auto& shot : plan_.shots) settle_shot(shot);
        renamer_ = nullptr;
        return unproven_.empty() ? Outcome::Settled : Outcome::Unproven;
    }
    const std::vector<std::string>& unproven() const { return unproven_; }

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
    // Whether `st` is the planned file by its size and time: to the
    // nanosecond, but where the volume is a FAT or exFAT one (or does not
    // say), within the two seconds such a volume keeps times to, since a
    // time read before the driver stored a file's time can be finer than
    // the one read back from the card.
    // Under the run's temporary name (`temporary`), on FAT, the time may
    // also be a later one, up to now: fusefat can give a file renamed over
    // another name the time of the rename, and a kill before the run put
    // the file's own time back leaves it so. Nothing but the run gives a
    // file that name, which holds its random token.
    bool is_file(const PlannedRename& r, const struct stat& st, bool temporary = false) const {
        if (!S_ISREG(st.st_mode) || st.st_size != r.file.size) return false;
        const auto& v = plan_.volume;
        // FAT, or a volume that does not tell (fusefat names none).
        const bool fat = v.empty() || v.rfind("fat:", 0) == 0;
        const std::int64_t apart = static_cast<std::int64_t>(st.st_mtim.tv_sec) - r.file.mtime_s;
        if (temporary && fat && apart > 0 && st.st_mtim.tv_sec <= std::time(nullptr) + 2)
            return true;
        const bool coarse = fat || v.rfind("exfat:", 0) == 0;
        if (!coarse)
            return st.st_mtim.tv_sec == r.file.mtime_s && st.st_mtim.tv_nsec == r.file.mtime_ns;
        return apart > -2 && apart < 2;
    }
    bool is_mark(const struct stat& st) const {
        return S_ISREG(st.st_mode) && st.st_size == 0 && st.st_mtim.tv_sec == plan_.mark;
    }
    // Two names of the planned file, the second one made by the run: one
    // inode now (two names of one file within this mount, whatever the
    // numbers were at another), the recorded one where inode numbers are
    // evidence, and one link more than planned.
    bool second_link(const PlannedRename& r, const struct stat& a, const struct stat& b) const {
        if (!is_file(r, a) || !is_file(r, b) || !same_inode(a, b)) return false;
        if (plan_.inodes_kept && a.st_ino != r.file.inode) return false;
        // One of the two may show a count the file system cached before
        // the link (bindfs does).
        const auto more = r.links + 1;
        return (a.st_nlink == more || b.st_nlink == more) && a.st_nlink <= more &&
               b.st_nlink <= more;
    }

    void settle_one(std::size_t k) {
        const PlannedRename& r = plan_.renames[k];
        const std::string temp = plan_.temporary_name(k);
        // Nothing of this rename is in the folder under the run's names:
        // the run never reached it, or it is done.
        if (!present(r.to) && !present(temp)) {
            check_found(r);
            return;
        }
        // A second link whose unlink never came.
        const std::string* names[] = {&r.from, &r.to, &temp};
        for (const auto* x : names)
            for (const auto* y : names) {
                struct stat a {
                }, b{};
                if (x < y && stat_of(*x, a) && stat_of(*y, b) && second_link(r, a, b))
                    remove(*x == temp || *y == temp ? temp : r.from);
            }
        // A placeholder of the run, while another name holds the file. An
        // empty file without the mark there may be a placeholder the kill
        // caught before its mark was set, or a file of the user's: it
        // stays, for a person to tell.
        for (const auto* held : {&r.to, &temp}) {
            struct stat st {};
            if (!stat_of(*held, st) || !S_ISREG(st.st_mode) || st.st_size != 0) continue;
            bool file_elsewhere = false;
            for (const auto* other : names) {
                struct stat o {};
                if (other != held && stat_of(*other, o) && is_file(r, o, other == &temp) &&
                    !same_inode(o, st))
                    file_elsewhere = true;
            }
            // The file itself, empty, and no other name that looks like it.
            if (is_file(r, st) && !file_elsewhere) continue;
            if (is_mark(st) && file_elsewhere)
                remove(*held);
            else
                unproven_.push_back(*held);
        }
        // A placeholder of the run under a free visible name that the file
        // was on its way to, while the file is elsewhere.
        for (int n = 1; n < 10; ++n) {
            const std::string aside = PosixFolderRenamer::aside_name(r.from, n);
            struct stat st {};
            if (!stat_of(aside, st) || !is_mark(st)) continue;
            for (const auto* other : names) {
                struct stat o {};
                if (stat_of(*other, o) && is_file(r, o, other == &temp) && !same_inode(o, st)) {
                    remove(aside);
                    break;
                }
            }
        }
        // The file under the temporary name: on to its new name, else back
        // to its old one, else to a free visible name.
        if (struct stat st{}; stat_of(temp, st)) {
            if (!is_file(r, st, true)) {
                unproven_.push_back(temp);
                return;
            }
            // A case-insensitive FUSE file system leaves the kernel's look-up
            // of a name in its other case standing for a while after the
            // file moved (a second or so): a name the listing shows free
            // can still read as taken. The move is tried again while that
            // lasts.
            for (int tries = 0;; ++tries) {
                if (renamer_->rename(temp, r.to) == 0 || renamer_->rename(temp, r.from) == 0) break;
                look();
                if (tries >= 40 || present(r.to) || present(r.from)) {
                    if (renamer_->move_aside(temp.c_str(), r.from) == 0) break;
                    unproven_.push_back(temp);
                    return;
                }
                usleep(100000);
            }
            look();
            return;
        }
        check_found(r);
    }

    // A shot cut in two, some of its files under their new names and some
    // not: those moved go back to their old names, so that the shot stands
    // whole as it was before the run reached it.
    void settle_shot(const RunPlan::Shot& shot) {
        if (shot.first + shot.count > plan_.renames.size()) return;
        look();
        std::vector<std::size_t> moved;
        bool unmoved = false;
        for (std::size_t k = shot.first; k < shot.first + shot.count; ++k) {
            const PlannedRename& r = plan_.renames[k];
            if (r.from == r.to) continue;
            // Under its old name, set aside, or for a person to look for:
            // not moved.
            struct stat st {};
            const bool at_old = stat_of(r.from, st) && is_file(r, st);
            if (!at_old && stat_of(r.to, st) && is_file(r, st) &&
                (!plan_.inodes_kept || st.st_ino == r.file.inode))
                moved.push_back(k);
            else
                unmoved = true;
        }
        if (!unmoved || moved.empty()) return;
        for (const std::size_t k : moved) {
            const PlannedRename& r = plan_.renames[k];
            if (renamer_->rename(r.to, r.from) != 0) unproven_.push_back(r.to);
        }
        look();
    }

    // The planned file stands under its old or its new name; a file that
    // is not found is for a person to look for.
    void check_found(const PlannedRename& r) {
        std::vector<std::string> names{r.from, r.to};
        const auto [first, last] = known_.equal_range(identity_key(r));
        for (auto it = first; it != last; ++it) names.push_back(it->second);
        for (int n = 1; n < 10; ++n) names.push_back(PosixFolderRenamer::aside_name(r.from, n));
        for (const auto& name : names) {
            struct stat st {};
            if (stat_of(name, st) && is_file(r, st)) return;
        }
        unproven_.push_back(r.from);
    }

    const RunPlan& plan_;
    const std::string& journal_folder_;
    const std::multimap<std::string, std::string>& known_;
    PosixFolderRenamer* renamer_ = nullptr;
    int fd_ = -1;
    std::set<std::string> names_;
    std::vector<std::string> unproven_;
};

}  // namespace

std::vector<UnprovenFinding> recover_interrupted_renames(const std::string& folder) {
    std::vector<UnprovenFinding> findings;
    for (const auto& path : RenameJournal::files_in(folder)) {
        const JournalContents journal = RenameJournal::read(path);
        if (journal.bad) {
            std::fprintf(stderr, "kronabel: the rename journal %s is kept and not acted on: %s\n",
                         path.c_str(), journal.why.c_str());
            continue;
        }
        std::multimap<std::string, std::string> known;
        for (const auto& plan : journal.plans)
            for (const auto& r : plan.renames) {
                known.emplace(identity_key(r), r.from);
                known.emplace(identity_key(r), r.to);
            }
        bool all_settled = true;
        for (const auto& plan : journal.plans) {
            Settling settling(plan, folder, known);
            const Outcome outcome = settling.settle();
            if (outcome == Outcome::Settled) continue;
            all_settled = false;
            if (outcome == Outcome::Unproven)
                findings.push_back({path, plan.folder, settling.unproven()});
        }
        if (all_settled) ::unlink(path.c_str());
    }
    return findings;
}

}  // namespace kronabel
