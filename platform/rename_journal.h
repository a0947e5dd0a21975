#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_identity.h"

namespace kronabel {

// A rename that takes more than one step where the file system offers no
// atomic no-replace rename: placeholders, temporary names, a second hard
// link. Each is written down before its first step, with the identity of
// the file it moves and of every placeholder it makes, so that after a
// kill or a card pulled out in between, a later start can put the file
// back under a visible name (`recover_interrupted_renames`).
enum class RenameKind : char {
    Link = 'L',         // link `to`, then unlink `from`
    Placeholder = 'P',  // hold `to` with an empty file, rename `from` over it
    CaseOnly = 'C',     // `from` to `temp`, then `temp` to `to` (or back to `from`)
};

// One rename as a journal tells it.
struct JournaledRename {
    RenameKind kind = RenameKind::Link;
    std::string folder;  // absolute, ending with '/'
    std::string from, to, temp;
    FileIdentity file;        // the file being renamed, when it began
    std::int64_t time_s = 0;  // when it began (the realtime clock)
    struct Placeholder {
        std::string name;
        std::optional<FileIdentity> made;  // empty: killed before it was written down
    };
    std::vector<Placeholder> placeholders;
    std::vector<std::pair<std::string, std::string>> links;  // source, second name
    std::vector<std::string> aside;  // visible free names the file was to be put under
    bool ended = false;
};

// What a journal file holds. A file that is not a journal of ours, or that
// holds a record that fails the checks (a name that is more than one path
// component, a folder that is not absolute), is `bad`: it is never acted
// on, and it is kept.
struct JournalContents {
    std::vector<JournaledRename> renames;
    bool bad = false;
    std::string why;  // when bad
};

// The journal of one run: a file of its own in the user's private folder,
// made at the first step that needs it and removed once every rename in it
// has ended, so that a record left unsettled (its card was out) survives
// later runs. A record that cannot be written refuses its step: every
// call answers 0 or the errno of the failure.
class RenameJournal {
  public:
    // No journal: the steps are taken without one (tools and tests).
    RenameJournal() = default;
    // A journal in `folder`. An empty `folder` means one is needed but
    // there is nowhere to keep it: every step that needs it is refused.
    explicit RenameJournal(std::string folder);
    ~RenameJournal();
    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    int begin(RenameKind kind, const std::string& folder, const std::string& from,
              const std::string& to, const std::string& temp, const FileIdentity& file);
    int placeholder_intended(const std::string& name);
    int placeholder_made(const std::string& name, const FileIdentity& made);
    int link_intended(const std::string& source, const std::string& name);
    int aside_intended(const std::string& name);
    // The rename has ended: its file is under a visible name.
    int end();

    bool in_use() const { return wanted_; }
    const std::string& path() const { return path_; }

    // Reads the journal file at `path`, opened without following a link
    // or blocking, and only if it is a regular file of this user's.
    static JournalContents read(const std::string& path);
    // The journal files in `folder`, newest first.
    static std::vector<std::string> files_in(const std::string& folder);

  private:
    int append(const std::string& record);

    bool wanted_ = false;
    std::string folder_;
    std::string path_;
    int fd_ = -1;
    long long length_ = 0;
    bool open_record_ = false;
};

// Puts right the renames that the journals in `folder` hold unfinished, and
// removes each journal whose renames have all ended. A journal whose
// folder is not there now (its card is out), or whose files cannot be told
// apart, is kept for a later start. Returns the number of renames put
// right.
int recover_interrupted_renames(const std::string& folder);

}  // namespace kronabel
