#pragma once

#include "core/native_name.h"
#include "win32_file_identity.h"

namespace kronabel {

// A change of case in progress: the file `from` of `folder` goes to the
// fresh name `temp`, then on to `to`.
struct CaseChange {
    NativePath folder;  // absolute, ending with the separator
    NativePath temp, from, to;
    Win32FileId file;
};

// The case changes in progress, one small record file each in a private
// folder of the user's, written to disk before the file leaves its name,
// so that a program killed between the two moves leaves no file under a
// temporary name after the next start.
class Win32CaseJournal {
  public:
    // Without a folder nothing can be recorded, and every begin fails.
    explicit Win32CaseJournal(NativePath folder) : folder_(std::move(folder)) {}
    // Records `change`; returns 0 and the record's path, or an error
    // number, and then the change must not be made.
    int begin(const CaseChange& change, NativePath& record) const;
    static void end(const NativePath& record);
    const NativePath& folder() const { return folder_; }

  private:
    NativePath folder_;
};

// The user's own journal folder (%LOCALAPPDATA%\Kronabel\journal), made
// where it is missing; empty where there is none.
NativePath default_case_journal_folder();

// Moves the file under `temp` to `to`, else back to `from`, else to a
// free visible name "from (n).ext", never replacing a file. Returns the
// name it went to, or an empty name where none would take it.
NativePath settle_case_change(const NativePath& folder, const NativePath& temp,
                              const NativePath& from, const NativePath& to);

// Settles the records a killed program left: a file still under its
// temporary name, and still the recorded file, is moved on as above and
// its record removed. A record that cannot be read or trusted, whose
// folder cannot be reached (a card taken out) or whose temporary name
// holds another file is kept, and nothing is done with it.
void recover_case_changes(const NativePath& journal_folder);

}  // namespace kronabel
