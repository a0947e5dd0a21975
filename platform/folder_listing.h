#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/native_name.h"
#include "listed_files.h"
#include "posix_folder_renamer.h"

namespace kronabel {

// A folder's files as one listing found them.
struct FolderListing {
    std::optional<FolderIdentity> folder;  // none: the folder could not be read
    ListedFiles files;
    std::vector<NativePath> names;  // the same names, to show
};

// The visible regular files of `folder` (links followed) whose names
// `accept` takes, in natural order, each with its identity. The folder is
// read on the calling thread while a few others ask each file's identity
// and sort what they found; their sorted runs are merged at the end.
FolderListing list_folder_files(const NativePath& folder,
                                const std::function<bool(std::string_view)>& accept);

// How many threads ask identities at once: one per processor this
// process may run on, up to a few.
unsigned listing_threads();

}  // namespace kronabel
