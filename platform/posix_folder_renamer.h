#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/file_system.h"
#include "file_identity.h"
#include "listed_files.h"
#include "planned_renames.h"
#include "rename_journal.h"

namespace kronabel {

// Which folder a path named when it was listed.
struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity&) const = default;
};

// Each file a run renamed, under its new name, with its identity, in the
// order of the renames.
using RenamedFiles = std::vector<std::pair<std::string, FileIdentity>>;

// Renames inside one folder, relative to a descriptor of it opened once,
// and never replaces an existing file. Where the file system refuses
// RENAME_NOREPLACE it falls back to link + unlink, and where links are
// refused too, to a placeholder of our own that holds the new name until
// a plain rename replaces exactly that placeholder. Where a rename can
// take more than one step, the plan of the renames is written to the
// journal and made durable before the first of them; a rename whose plan
// cannot be written is not made.
class PosixFolderRenamer final : public FolderRenamer {
  public:
    struct Options {
        // The private folder the run's journal goes in; none: no journal
        // (tools and tests); empty: one is needed and there is none.
        std::optional<std::string> journal_folder;
        std::optional<FolderIdentity> listed;  // the folder must still be this one
        // When given, a name is renamed only while its file still has the
        // identity found here, and a name not found here is not renamed (a
        // card swapped in the reader has other files).
        std::shared_ptr<const ListedFiles> expected;
        // Filled with the identity of each file under its new name.
        std::shared_ptr<RenamedFiles> renamed;
        // A descriptor of the folder already opened (it is duplicated);
        // -1: the folder is opened by its path.
        int opened = -1;
    };
    explicit PosixFolderRenamer(const NativePath& folder);
    PosixFolderRenamer(const NativePath& folder, Options options);
    ~PosixFolderRenamer() override;
    PosixFolderRenamer(const PosixFolderRenamer&) = delete;
    PosixFolderRenamer& operator=(const PosixFolderRenamer&) = delete;

    int rename(const NativePath& from, const NativePath& to) override;
    int prepare(const std::vector<std::pair<NativePath, NativePath>>& plan) override;
    // The plan on disk wherever a shot holds more than one file, with its
    // shots; each planned file that was not listed (a photo's companion)
    // is renamed only while it is the file found here.
    int prepare(const std::vector<std::pair<NativePath, NativePath>>& plan,
                const std::vector<std::size_t>& shots) override;
    int rename_shot(const std::vector<std::pair<NativePath, NativePath>>& shot) override;
    // The folder's entry of each rename, and the file system's cache of it,
    // written through to the volume.
    void make_durable() override;
    NativePath set_aside() const override { return aside_; }
    // "device:inode" of the folder.
    std::string identity() const override;
    static std::optional<FolderIdentity> parse_identity(const std::string& text);

    enum class Method { NoReplace, Link, Placeholder };
    Method method() const { return method_; }

    // Moves `from` to `to` without replacing, by the method in force;
    // returns 0 or an errno value (EEXIST when the target exists).
    int move(const char* from, const char* to);
    // Moves `from` to the first free visible name made from `like`
    // ("name (1).ext", ...); returns 0 or an errno, and the name in `aside`.
    int move_aside(const char* from, const std::string& like);
    // The n-th of those free names: "name (n).ext".
    static std::string aside_name(const std::string& like, int n);
    int folder_fd() const { return dir_fd_; }

  private:
    // Where a rename stands in the plans written: the plan's evidence and
    // the rename's place in it.
    using Planned = PlannedRenames::Place;
    const Planned* planned(const std::string& from, const std::string& to) const;
    // prepare(), and on disk even where renames are one step when `needed`.
    int write_plan(const std::vector<std::pair<NativePath, NativePath>>& plan, bool needed,
                   const std::vector<std::size_t>& shots = {});
    // Whether `from` may be renamed: a regular file (or a link to one),
    // and the one listed or planned. 0, or the run-time error number.
    int check_file(const NativePath& from, FileIdentity& file);
    // Moves a file of a shot that stopped back from `to` to `from`.
    bool move_back(const std::string& to, const std::string& from);
    int move_by_link(const char* from, const char* to);
    int move_by_placeholder(const char* from, const char* to);
    int move_case_only(const char* from, const char* to);
    // Creates `name` exclusively as an empty placeholder bearing the run's
    // mark: 0, or an errno.
    int hold(const char* name);
    // Removes the placeholder under `name` if it is still ours and empty.
    bool release(const char* name);
    // Whether the placeholder under `name` is still ours and still empty.
    bool still_ours(const char* name) const;
    // Gives the file under `name` back the modification time it had
    // before its rename (`before`) where the rename changed it.
    void keep_time(const char* name, const FileIdentity& before) const;
    FileIdentity identity_of(const char* name) const;

    int dir_fd_ = -1;
    int open_error_ = 0;  // the run-time error number when the folder is not usable
    std::string folder_;
    RenameJournal journal_;
    std::shared_ptr<const ListedFiles> expected_;
    std::size_t expected_next_ = 0;  // where the next name is looked for first
    std::shared_ptr<RenamedFiles> renamed_;
    // The planned files that were not listed, as found when planned.
    std::unordered_map<std::string, FileIdentity> found_;
    std::vector<RunPlan> plans_;  // their renames left out once written
    PlannedRenames planned_;
    const Planned* current_ = nullptr;  // the rename being made
    FileIdentity placeholder_;          // the placeholder being held
    bool inodes_kept_ = false;          // inode numbers tell files apart here
    NativePath aside_;
    Method method_ = Method::NoReplace;
};

}  // namespace kronabel
