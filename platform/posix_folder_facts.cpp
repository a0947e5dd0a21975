// What the confirmation's details need to know of a folder, asked without
// writing anything in it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_set>

#include "posix_file_system.h"

namespace kronabel {

namespace {

// The name with every ASCII letter in the other case.
std::string other_case(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Whether `name` is one of the entries.
bool listed(const std::vector<FolderFacts::Entry>& entries, const std::string& name) {
    for (const auto& e : entries)
        if (e.name.native() == name) return true;
    return false;
}

// Whether the folder takes a listed name in the other case for the same
// name: a lookup of that spelling finds a file although no entry has it.
// The first name with letters most often settles it, so the entries are
// searched one by one, and a table of them is made only when a few names
// have been listed in both spellings.
bool takes_any_case(int dir_fd, const std::vector<FolderFacts::Entry>& entries) {
    constexpr int kSearches = 8;
    int searched = 0;
    std::unordered_set<std::string> names;
    for (const auto& e : entries) {
        const std::string other = other_case(e.name.native());
        if (other == e.name.native()) continue;  // no letters
        if (++searched == kSearches)
            for (const auto& n : entries) names.insert(n.name.native());
        if (searched < kSearches ? listed(entries, other) : names.count(other) > 0)
            continue;  // both spellings listed
        struct stat st {};
        return fstatat(dir_fd, other.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    return false;
}

}  // namespace

FolderFacts PosixFileSystem::folder_facts(const NativePath& folder) {
    FolderFacts facts;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return facts;
    if (DIR* dir = fdopendir(dup(fd))) {
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            bool is_folder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                is_folder = fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISDIR(st.st_mode);
            }
            facts.entries.push_back({NativePath(name), is_folder});
        }
        closedir(dir);
    }
    facts.case_insensitive = takes_any_case(fd, facts.entries);
    // A read-only volume or a folder the user may not change: every
    // rename in it fails.
    facts.writable = faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
    close(fd);
    return facts;
}

}  // namespace kronabel
