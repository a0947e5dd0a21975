#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "native_name.h"

namespace kronabel {

// Renames files inside one folder, opened once for a whole run.
class FolderRenamer {
  public:
    virtual ~FolderRenamer() = default;
    // Renames `from` to `to` without ever replacing an existing file.
    // Returns 0, or the run-time error number of the failure.
    virtual int rename(const NativePath& from, const NativePath& to) = 0;
    // The whole run, old and new name of each file in run order, before
    // its first rename: a renamer whose renames take more than one step
    // writes the plan down and makes it durable here, once for the run.
    // Returns 0, or the run-time error number that refuses the run.
    virtual int prepare(const std::vector<std::pair<NativePath, NativePath>>& /*plan*/) {
        return 0;
    }
    // The plan as a row of shots, `shots[i]` renames each, in order: the
    // files of one shot (a photo, then its companions) stand or move
    // together, so a renamer whose steps a kill can cut writes where each
    // shot of more than one file begins and ends, even where a rename is
    // one step.
    virtual int prepare(const std::vector<std::pair<NativePath, NativePath>>& plan,
                        const std::vector<std::size_t>& /*shots*/) {
        return prepare(plan);
    }
    // Renames the files of one shot, the photo first, each as `rename`
    // does: none moves unless every one is still the file planned and
    // every new name is free (a companion whose new name is taken stops
    // the shot before its photo moves), and a failure part way puts the
    // files moved back. Returns 0, or the error of the file that stopped.
    virtual int rename_shot(const std::vector<std::pair<NativePath, NativePath>>& shot) {
        for (std::size_t i = 0; i < shot.size(); ++i)
            if (const int error = rename(shot[i].first, shot[i].second)) {
                while (i-- > 0) rename(shot[i].second, shot[i].first);
                return error;
            }
        return 0;
    }
    // Writes the renames made so far through to the folder's volume, so
    // that a card pulled out once the closing message shows keeps them.
    virtual void make_durable() {}
    // Where the last failed rename left its file when neither its old nor
    // its new name could take it back (empty: under its old name).
    virtual NativePath set_aside() const { return {}; }
    // Which folder this is, so that it can be opened again later and
    // known to be the same one (empty: no way to tell).
    virtual std::string identity() const { return {}; }
};

// What the confirmation's details need to know of a run's folder.
struct FolderFacts {
    struct Entry {
        NativePath name;
        bool folder = false;
    };
    // Every name in the folder, hidden ones and folders too, in no order.
    std::vector<Entry> entries;
    // Whether the folder's file system takes names that differ only in
    // case for one name.
    bool case_insensitive = false;
    // Whether a rename in the folder can be made at all (false on a
    // read-only volume or without the permission to change the folder).
    bool writable = true;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The names of the folder's files that match a "*.EXT" pattern, in
    // display order. A folder that cannot be listed lists as empty.
    virtual std::vector<NativePath> list_files(const NativePath& folder,
                                               const std::string& pattern) = 0;
    // The folder's visible subfolders, in display order.
    virtual std::vector<NativePath> list_subfolders(const NativePath& folder) = 0;
    // What the folder holds and how it takes names (no entries where it
    // cannot be listed). Writes nothing.
    virtual FolderFacts folder_facts(const NativePath& /*folder*/) { return {}; }
    // Whether the folder's file system refuses `name` for its characters
    // or its length.
    virtual bool refuses_name(const NativePath& /*folder*/, const NativePath& /*name*/) {
        return false;
    }
    // `folder_path` ends with the native separator. Never fails here: a
    // folder that cannot be opened fails each rename instead.
    virtual std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) = 0;
    // Opens a folder that a run renamed in once more: every rename fails
    // (path not found) when it is no longer the folder of `identity`.
    virtual std::unique_ptr<FolderRenamer> reopen_for_renaming(const NativePath& folder_path,
                                                               const std::string& identity) = 0;
};

}  // namespace kronabel
