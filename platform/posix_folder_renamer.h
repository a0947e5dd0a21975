#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "core/file_system.h"
#include "rename_journal.h"

namespace kronabel {

// Which folder a path named when it was listed.
struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity&) const = default;
};

// Renames inside one folder, relative to a descriptor of it opened once,
// and never replaces an existing file. Where the file system refuses
// RENAME_NOREPLACE it falls back to link + unlink, and where links are
// refused too, to a placeholder of our own that holds the new name until
// a plain rename replaces exactly that placeholder. Every step of a
// fallback is written to the journal first.
class PosixFolderRenamer final : public FolderRenamer {
  public:
    struct Options {
        std::string journal;                   // the journal's path, or none
        std::optional<FolderIdentity> listed;  // the folder must still be this one
    };
    explicit PosixFolderRenamer(const NativePath& folder, Options options = {});
    ~PosixFolderRenamer() override;
    PosixFolderRenamer(const PosixFolderRenamer&) = delete;
    PosixFolderRenamer& operator=(const PosixFolderRenamer&) = delete;

    int rename(const NativePath& from, const NativePath& to) override;
    // "device:inode" of the folder.
    std::string identity() const override;
    static std::optional<FolderIdentity> parse_identity(const std::string& text);

    enum class Method { NoReplace, Link, Placeholder };
    Method method() const { return method_; }

    // Moves `from` to `to` without replacing, by the method in force;
    // returns 0 or an errno value (EEXIST when the target exists).
    int move(const char* from, const char* to);
    // Whether `name` is an empty regular file (a placeholder of ours).
    bool is_empty_file(const char* name) const;
    // Removes `name` if it is an empty regular file.
    void remove_if_empty(const char* name);
    int folder_fd() const { return dir_fd_; }

  private:
    int move_by_link(const char* from, const char* to);
    int move_by_placeholder(const char* from, const char* to);
    int move_case_only(const char* from, const char* to);
    // Creates `name` exclusively as an empty placeholder: 0, or an errno.
    int hold(const char* name);

    int dir_fd_ = -1;
    int open_error_ = 0;  // the run-time error number when the folder is not usable
    std::string folder_;
    RenameJournal journal_;
    bool in_case_only_ = false;  // moves are stages of a case-only rename
    Method method_ = Method::NoReplace;
    unsigned temp_counter_ = 0;
};

}  // namespace kronabel
