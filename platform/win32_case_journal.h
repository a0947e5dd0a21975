#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/native_name.h"
#include "win32_file_identity.h"

namespace kronabel {

// A change of case of a run: the file `from` goes to the fresh name `temp`
// (".kronabel-TOKEN-N", the token random for the run, so that no other
// file ever has it), then on to `to`. What tells the file from another:
// its size and last write time, which a rename keeps, and its file ID
// where its volume keeps IDs for good.
struct CaseEntry {
    NativePath temp, from, to;
    Win32ListedFile file;
    std::optional<std::uint64_t> index;
};

// The changes of case of one run and the files of its shots, and the
// folder they are made in, as the system resolves it (final path, ending
// with the separator) on the volume of `serial`.
struct CaseRecord {
    std::wstring folder;
    std::uint32_t serial = 0;
    std::vector<CaseEntry> entries;
    // The shots of more than one file among `entries`: where each begins,
    // and how many entries it holds. A shot's files stand under their old
    // names or under their new names, all of them.
    struct Shot {
        std::size_t first, count;
    };
    std::vector<Shot> shots = {};
};

// One small record file per run in a private folder of the user's, written
// and flushed to disk once, before the run's first file leaves its name,
// so that a program killed between the two moves of a change (or a card
// pulled out there) leaves no file under a temporary name after the next
// start, or the first start after the card is back.
class Win32CaseJournal {
  public:
    // Without a folder nothing can be recorded, and every write fails.
    explicit Win32CaseJournal(NativePath folder) : folder_(std::move(folder)) {}
    // Writes `record`; returns 0 and the record's path, or an error
    // number, and then no change of it may be made.
    int write(const CaseRecord& record, NativePath& path) const;
    static void end(const NativePath& path);
    const NativePath& folder() const { return folder_; }

  private:
    NativePath folder_;
};

// 16 hexadecimal digits from the system's random number generator.
std::wstring random_token();

// The user's own journal folder (%LOCALAPPDATA%\Kronabel\journal), made
// where it is missing; empty where there is none.
NativePath default_case_journal_folder();

// Moves the file under `temp` to `to`, else back to `from`, else to a
// free visible name "from (n).ext", never replacing a file. Returns the
// name it went to, or an empty name where none would take it.
NativePath settle_case_change(const NativePath& folder, const NativePath& temp,
                              const NativePath& from, const NativePath& to);

// What an interrupted run left that recovery cannot prove its own: the
// folder and the names there.
struct UnprovenCase {
    NativePath folder;
    std::vector<NativePath> names;
};

// Settles the records a killed program left: a file still under its
// temporary name is moved on as above only in the recorded folder (its
// final path and its volume's serial) and only while its size, time and
// (where kept) ID are the recorded ones; then a shot cut in two, some of
// its files under their new names and some not, has those moved go back
// to their old names, which the run freed; a record is removed once each
// of its files is seen under its new, its old or a free name. A folder that
// cannot be reached (a card taken out) keeps its record silently. What is
// found but not proven (another card in the slot, another file under a
// temporary name, a recorded file under none of its names) keeps its
// record, and is returned once, the first time it is found, for the user
// to be told.
std::vector<UnprovenCase> recover_case_changes(const NativePath& journal_folder);

}  // namespace kronabel
