#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "core/natural_order.h"
#include "fat_names.h"
#include "file_pattern.h"
#include "folder_listing.h"
#include "folders.h"
#include "posix_drives.h"
#include "posix_folder_renamer.h"

namespace kronabel {

namespace {

// Lists the visible subfolders of `folder` (links followed), in natural
// order; asks the file system only where the entry's type does not say.
std::vector<NativePath> subfolders_of(const NativePath& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    const int fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name[0] == '.') continue;
        if (entry->d_type != DT_DIR) {
            if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
            struct stat st {};
            if (fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
        }
        names.emplace_back(name);
    }
    closedir(dir);
    natural_sort(names);
    std::vector<NativePath> paths;
    paths.reserve(names.size());
    for (auto& name : names) paths.emplace_back(std::move(name));
    return paths;
}

// Whether the folder is on a FAT-family file system (a camera's card),
// which refuses more characters in names than the others do.
bool on_fat(const NativePath& folder) {
    struct statfs fs {};
    if (statfs(folder.c_str(), &fs) != 0) return false;
    constexpr long kMsdos = 0x4d44, kExfat = 0x2011BAB0, kFuse = 0x65735546;
    if (fs.f_type == kMsdos || fs.f_type == kExfat) return true;
    if (fs.f_type != kFuse) return false;
    // A FUSE file system says what it is in the mount table: the mount
    // with the longest point that holds the folder.
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    std::string best_type;
    std::size_t best = 0;
    for (const auto& m : parse_mountinfo(text.str())) {
        const std::string& p = m.point;
        const std::string& f = folder.native();
        const bool holds = p == "/" || (f.compare(0, p.size(), p) == 0 &&
                                        (f.size() == p.size() || f[p.size()] == '/'));
        if (holds && p.size() >= best) {
            best = p.size();
            best_type = m.type;
        }
    }
    return best_type == "fuseblk" || best_type.find("fat") != std::string::npos;
}

}  // namespace

std::vector<NativePath> PosixFileSystem::list_files(const NativePath& folder,
                                                    const std::string& pattern) {
    listed_ = folder.lexically_normal();
    FolderListing listing = list_folder_files(
        folder, [&](std::string_view name) { return matches_pattern(name, pattern); });
    listed_identity_ = listing.folder;
    // The previous listing is freed on a thread of its own: a large one
    // takes a while, and nothing waits for it.
    release_.release(std::exchange(listed_files_,
                                   std::make_shared<const ListedFiles>(std::move(listing.files))));
    return std::move(listing.names);
}

std::vector<NativePath> list_subfolders(const NativePath& folder) {
    return subfolders_of(folder);
}

bool PosixFileSystem::refuses_name(const NativePath& folder, const NativePath& name) {
    if (rules_folder_.native() != folder.native()) {
        rules_folder_ = folder;
        const long max = pathconf(folder.c_str(), _PC_NAME_MAX);
        name_max_ = max > 0 ? max : 255;
        fat_rules_ = on_fat(folder);
    }
    const std::string& n = name.native();
    if (n.empty() || n.find('/') != std::string::npos) return true;
    // A FAT-family file system counts a name's length in UTF-16 units,
    // whatever its bytes; the others in bytes.
    if (fat_rules_) return fat_refuses(n);
    return static_cast<long>(n.size()) > name_max_;
}

std::unique_ptr<FolderRenamer> PosixFileSystem::open_for_renaming(const NativePath& folder_path) {
    PosixFolderRenamer::Options options{journal_folder_, std::nullopt, nullptr,
                                        std::make_shared<RenamedFiles>()};
    if (NativePath(folder_path).lexically_normal() == with_trailing_separator(listed_)) {
        options.listed = listed_identity_ ? listed_identity_ : FolderIdentity{0, 0};
        options.expected = listed_files_;
    }
    run_files_ = options.renamed;
    auto renamer = std::make_unique<PosixFolderRenamer>(folder_path, options);
    run_folder_ = renamer->identity();
    return renamer;
}

std::unique_ptr<FolderRenamer> PosixFileSystem::reopen_for_renaming(const NativePath& folder_path,
                                                                    const std::string& identity) {
    // An identity that does not read matches no folder.
    const auto listed = PosixFolderRenamer::parse_identity(identity);
    // Only the files as the last run left them in that folder are renamed
    // back.
    auto expected = std::make_shared<const ListedFiles>(
        identity == run_folder_ && run_files_ ? ListedFiles::sorted(*run_files_) : ListedFiles());
    return std::make_unique<PosixFolderRenamer>(
        folder_path,
        PosixFolderRenamer::Options{journal_folder_, listed ? *listed : FolderIdentity{0, 0},
                                    std::move(expected), nullptr});
}

}  // namespace kronabel
