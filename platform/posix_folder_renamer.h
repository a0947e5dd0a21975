#pragma once

#include "core/file_system.h"

namespace kronabel {

// Renames inside one folder, relative to a descriptor of it opened once,
// and never replaces an existing file. Where the file system refuses
// RENAME_NOREPLACE it falls back to link + unlink, and where links are
// refused too, to an existence check followed by a plain rename.
class PosixFolderRenamer final : public FolderRenamer {
  public:
    explicit PosixFolderRenamer(const NativePath& folder);
    ~PosixFolderRenamer() override;
    PosixFolderRenamer(const PosixFolderRenamer&) = delete;
    PosixFolderRenamer& operator=(const PosixFolderRenamer&) = delete;

    int rename(const NativePath& from, const NativePath& to) override;

    enum class Method { NoReplace, Link, CheckThenRename };
    Method method() const { return method_; }

  private:
    // Moves without replacing; returns 0 or an errno value (EEXIST when
    // the target exists).
    int move(const char* from, const char* to);
    int move_case_only(const char* from, const char* to);
    bool exists(const char* name) const;
    // 0 when no file holds `name`, EEXIST when one does, else an errno.
    int probe(const char* name) const;

    int dir_fd_ = -1;
    int open_errno_ = 0;
    Method method_ = Method::NoReplace;
    unsigned temp_counter_ = 0;
};

}  // namespace kronabel
