#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/natural_order.h"
#include "fat_names.h"
#include "file_pattern.h"
#include "folders.h"
#include "posix_drives.h"
#include "posix_folder_renamer.h"

namespace kronabel {

namespace {

enum class Kind { File, Folder, Other };

// What a directory entry is, following symbolic links; asks the file
// system only where the entry's type does not say, or where the file's
// identity is wanted.
Kind kind_of(int dir_fd, const dirent& entry, FileIdentity* identity) {
    if (!identity) {
        if (entry.d_type == DT_REG) return Kind::File;
        if (entry.d_type == DT_DIR) return Kind::Folder;
        if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return Kind::Other;
    }
    struct stat st {};
    if (fstatat(dir_fd, entry.d_name, &st, 0) != 0) return Kind::Other;
    if (identity) *identity = FileIdentity::of(st);
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

// What a listing of files tells beside the names: which folder it was,
// and the identity of each file.
struct Listed {
    std::optional<FolderIdentity> folder;
    FileIdentities files;
};

// Lists the visible entries of `folder` of one kind, in natural order.
template <typename Accept>
std::vector<NativePath> list_entries(const NativePath& folder, Kind wanted, Accept accept,
                                     Listed* listed = nullptr) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    const int fd = dirfd(dir);
    struct stat st {};
    if (listed && fstat(fd, &st) == 0) listed->folder = FolderIdentity{st.st_dev, st.st_ino};
    FileIdentity identity;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name[0] == '.' || !accept(name)) continue;
        if (kind_of(fd, *entry, listed ? &identity : nullptr) != wanted) continue;
        names.emplace_back(name);
        if (listed) listed->files.emplace(name, identity);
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
    Listed listed;
    auto names = list_entries(
        folder, Kind::File, [&](std::string_view name) { return matches_pattern(name, pattern); },
        &listed);
    listed_identity_ = listed.folder;
    listed_files_ = std::make_shared<const FileIdentities>(std::move(listed.files));
    return names;
}

std::vector<NativePath> list_subfolders(const NativePath& folder) {
    return list_entries(folder, Kind::Folder, [](std::string_view) { return true; });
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
                                        std::make_shared<FileIdentities>()};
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
    auto expected = identity == run_folder_ && run_files_
                        ? std::shared_ptr<const FileIdentities>(run_files_)
                        : std::make_shared<const FileIdentities>();
    return std::make_unique<PosixFolderRenamer>(
        folder_path,
        PosixFolderRenamer::Options{journal_folder_, listed ? *listed : FolderIdentity{0, 0},
                                    std::move(expected), nullptr});
}

}  // namespace kronabel
