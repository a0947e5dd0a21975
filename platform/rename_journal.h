#pragma once

#include <optional>
#include <string>

namespace kronabel {

// A rename that takes more than one step where the file system offers no
// atomic no-replace rename: placeholders, temporary names, a second hard
// link. Each is written down before its first step, and each step before
// it is taken, so that after a kill or a card pulled out in between, the
// next start can put the file back under its old or its new name and take
// our placeholders away (`recover_interrupted_rename`).
enum class RenameKind : char {
    Link = 'L',         // link `to`, then unlink `from`
    Placeholder = 'P',  // hold `to` with an empty file, rename `from` over it
    CaseOnly = 'C',     // `from` to `temp`, then `temp` to `to` (or back to `from`)
};

struct PendingRename {
    RenameKind kind;
    std::string folder, from, to, temp;
    int stage = 0;  // the last stage begun (case-only renames)
};

// The journal of one process, a file in the user's private runtime folder.
// Only the latest rename is kept: the renames of a run happen one at a
// time. Writing is best effort: a journal that cannot be written leaves
// the renames exactly as safe, only not recoverable.
class RenameJournal {
  public:
    explicit RenameJournal(const std::string& path);  // empty: writes nothing
    ~RenameJournal();
    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    void begin(RenameKind kind, const std::string& folder, const std::string& from,
               const std::string& to, const std::string& temp = {});
    void stage(int number);
    void end();

    // The rename the journal at `path` holds unfinished, if any.
    static std::optional<PendingRename> pending(const std::string& path);
    // Empties the journal at `path`.
    static void clear(const std::string& path);

  private:
    void append(const std::string& record);
    int fd_ = -1;
};

// Puts right the rename left unfinished in the journal at `path` and
// empties the journal. Returns whether there was one.
bool recover_interrupted_rename(const std::string& path);

}  // namespace kronabel
