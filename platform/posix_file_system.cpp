#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/natural_order.h"
#include "file_pattern.h"
#include "folders.h"
#include "posix_folder_renamer.h"

namespace kronabel {

namespace {

enum class Kind { File, Folder, Other };

// What a directory entry is, following symbolic links; asks the file
// system only where the entry's type does not say.
Kind kind_of(int dir_fd, const dirent& entry) {
    if (entry.d_type == DT_REG) return Kind::File;
    if (entry.d_type == DT_DIR) return Kind::Folder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return Kind::Other;
    struct stat st {};
    if (fstatat(dir_fd, entry.d_name, &st, 0) != 0) return Kind::Other;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

// Lists the visible entries of `folder` of one kind, in natural order, and
// tells which folder it was.
template <typename Accept>
std::vector<NativePath> list_entries(const NativePath& folder, Kind wanted, Accept accept,
                                     std::optional<FolderIdentity>* identity = nullptr) {
    std::vector<std::string> names;
    if (identity) identity->reset();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    const int fd = dirfd(dir);
    struct stat st {};
    if (identity && fstat(fd, &st) == 0) *identity = FolderIdentity{st.st_dev, st.st_ino};
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name[0] == '.' || !accept(name)) continue;
        if (kind_of(fd, *entry) == wanted) names.emplace_back(name);
    }
    closedir(dir);
    natural_sort(names);
    std::vector<NativePath> paths;
    paths.reserve(names.size());
    for (auto& name : names) paths.emplace_back(std::move(name));
    return paths;
}

}  // namespace

std::vector<NativePath> PosixFileSystem::list_files(const NativePath& folder,
                                                    const std::string& pattern) {
    listed_ = folder.lexically_normal();
    return list_entries(
        folder, Kind::File, [&](std::string_view name) { return matches_pattern(name, pattern); },
        &listed_identity_);
}

std::vector<NativePath> list_subfolders(const NativePath& folder) {
    return list_entries(folder, Kind::Folder, [](std::string_view) { return true; });
}

std::unique_ptr<FolderRenamer> PosixFileSystem::open_for_renaming(const NativePath& folder_path) {
    PosixFolderRenamer::Options options{journal_, std::nullopt};
    if (NativePath(folder_path).lexically_normal() == with_trailing_separator(listed_))
        options.listed = listed_identity_ ? listed_identity_ : FolderIdentity{0, 0};
    return std::make_unique<PosixFolderRenamer>(folder_path, options);
}

std::unique_ptr<FolderRenamer> PosixFileSystem::reopen_for_renaming(const NativePath& folder_path,
                                                                    const std::string& identity) {
    // An identity that does not read matches no folder.
    const auto listed = PosixFolderRenamer::parse_identity(identity);
    return std::make_unique<PosixFolderRenamer>(
        folder_path,
        PosixFolderRenamer::Options{journal_, listed ? *listed : FolderIdentity{0, 0}});
}

}  // namespace kronabel
