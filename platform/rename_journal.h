#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_identity.h"

namespace kronabel {

// The plan of a run on a file system without an atomic no-replace rename,
// where a rename takes more than one step (a placeholder, a temporary
// name, a second hard link): written down and made durable once, before
// the run's first rename. It carries the run's evidence, so that a later
// start, on this computer or another, after a kill, a card pulled out, a
// remount or a power cut, can tell what in the folder is the run's own:
// - every placeholder of the run is an empty file whose modification time
//   is the run's `mark`, a random second that no planned file has;
// - every temporary name is ".kronabel-TOKEN-INDEX", TOKEN the run's random
//   64-bit `token`, INDEX the file's place in the plan;
// - the folder is known by its real path and its volume;
// - each file by its size and modification time (and its inode number and
//   link count where the file system keeps inode numbers across mounts).
struct PlannedRename {
    std::string from, to;
    FileIdentity file;        // inode 0 where inode numbers are no evidence
    std::uint64_t links = 1;  // the file's link count when planned
};

struct RunPlan {
    std::string folder;  // the real path, absolute, ending with '/'
    std::string volume;  // empty: the volume does not tell
    std::int64_t mark = 0;
    std::string token;  // 16 hexadecimal digits
    bool inodes_kept = false;
    std::vector<PlannedRename> renames;
    // The shots of more than one file among `renames`: where each begins,
    // and how many renames it holds. A shot's files stand under their old
    // names or under their new names, all of them.
    struct Shot {
        std::size_t first, count;
    };
    std::vector<Shot> shots;

    std::string temporary_name(std::size_t index) const {
        return ".kronabel-" + token + "-" + std::to_string(index);
    }
};

// What a journal file holds: the plans written into it, in order. A file
// that is not a journal of ours, or holds a record that fails the checks
// (a name that is more than one path component, a folder that is not
// absolute, a record with a field too many or too few), is `bad`: it is
// never acted on, and it is kept. A plan cut short at the end (a write
// that failed) is left out: its run was refused before its first rename.
struct JournalContents {
    std::vector<RunPlan> plans;
    bool bad = false;
    std::string why;  // when bad
};

// The journal of one renamer: a file of its own in the user's state folder,
// made with the first plan written and removed once the renamer is done
// with nothing left unsettled, so that a run killed or cut off by a card
// pulled out leaves its plan for a later start (`recover_interrupted_renames`).
class RenameJournal {
  public:
    // No journal: the steps are taken without one (tools and tests).
    RenameJournal() = default;
    // A journal in `folder`. An empty `folder` means one is needed but
    // there is nowhere to keep it: every plan is refused.
    explicit RenameJournal(std::string folder);
    ~RenameJournal();
    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    // Appends the plan in one write and makes it durable: 0, or the errno
    // that refuses the renames it holds.
    int write(const RunPlan& plan);
    // Whether a journal is kept at all.
    bool wanted() const { return wanted_; }
    // Kept at the end (something is left to put right) instead of removed.
    void keep() { keep_ = true; }
    const std::string& path() const { return path_; }

    // Reads the journal file at `path`, opened without following a link
    // or blocking, and only if it is a regular file of this user's.
    static JournalContents read(const std::string& path);
    // The journal files in `folder`, newest first.
    static std::vector<std::string> files_in(const std::string& folder);

  private:
    bool wanted_ = false;
    bool keep_ = false;
    std::string folder_;
    std::string path_;
    int fd_ = -1;
    long long length_ = 0;
};

// What recovery found in a folder that it could not prove its own, and so
// left as it was: for the user to look at.
struct UnprovenFinding {
    std::string journal;  // the journal file it belongs to
    std::string folder;
    std::vector<std::string> names;  // the names concerned
};

// Puts right what the runs whose journals are in `folder` left half done,
// and removes each journal whose plans are all settled. A journal whose
// folder is not there now (its card is out) is kept quietly for a later
// start; one whose folder or files cannot be proven the run's is kept and
// returned among the findings. Returns the findings.
std::vector<UnprovenFinding> recover_interrupted_renames(const std::string& folder);

// The findings of `findings` not told before, each marked as told in
// `folder` (the journals' folder), so that a person is told once; marks of
// journals that are gone are removed.
std::vector<UnprovenFinding> untold(const std::string& folder,
                                    const std::vector<UnprovenFinding>& findings);

// The private folder of the journals: $XDG_STATE_HOME/kronabel, else
// ~/.local/state/kronabel (the home from the environment, else from the
// password database), made if missing (0700). Empty when none can be had
// or it would be on a tmpfs or ramfs, which a reboot empties.
std::string journal_folder();

}  // namespace kronabel
