#include "win32_file_system.h"

#include <windows.h>

#include "core/natural_order.h"
#include "error_numbers.h"
#include "fat_names.h"
#include "win32_file_identity.h"

namespace kronabel {

namespace {

enum class Kind { File, Folder };

// The folder's visible entries of one kind, in natural order of their
// UTF-8 names.
template <typename Accept>
std::vector<NativePath> list_entries(const NativePath& folder, Kind wanted, Accept accept,
                                     Win32ListedFiles* listed = nullptr) {
    WIN32_FIND_DATAW data;
    const std::wstring query = (folder / L"*").native();
    HANDLE find = FindFirstFileExW(query.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return {};
    std::vector<std::string> names;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
        const bool is_folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (is_folder != (wanted == Kind::Folder)) continue;
        const std::string utf8 = display_name(NativePath(name));
        if (!accept(utf8)) continue;
        names.push_back(utf8);
        // Asked of the file itself, as a run asks it: the size and time a
        // folder's listing reports on NTFS can lag behind the file's own.
        if (listed)
            if (const auto file = listed_file_of(folder / name)) (*listed)[name] = *file;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    natural_sort(names);
    std::vector<NativePath> paths;
    paths.reserve(names.size());
    for (const auto& n : names) paths.push_back(native_name(n));
    return paths;
}

}  // namespace

std::vector<NativePath> Win32FileSystem::list_files(const NativePath& folder,
                                                    const std::string& pattern) {
    listed_ = with_trailing_separator(folder.lexically_normal());
    listed_identity_ = win32_folder_identity(folder);
    auto listed = std::make_shared<Win32ListedFiles>();
    auto names = list_entries(
        folder, Kind::File, [&](std::string_view name) { return matches_pattern(name, pattern); },
        listed.get());
    listed_files_ = std::move(listed);
    return names;
}

FolderFacts Win32FileSystem::folder_facts(const NativePath& folder) {
    FolderFacts facts;
    facts.case_insensitive = true;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = data.cFileName;
            if (name != L"." && name != L"..")
                facts.entries.push_back(
                    {NativePath(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // A read-only volume, or a folder the user may not add entries to:
    // every rename in it fails.
    wchar_t volume[MAX_PATH];
    DWORD flags = 0;
    if (GetVolumePathNameW(folder.c_str(), volume, MAX_PATH) &&
        GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME))
        facts.writable = false;
    const HANDLE dir = CreateFileW(folder.c_str(), FILE_ADD_FILE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir != INVALID_HANDLE_VALUE)
        CloseHandle(dir);
    else if (GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_WRITE_PROTECT)
        facts.writable = false;
    return facts;
}

bool Win32FileSystem::refuses_name(const NativePath&, const NativePath& name) {
    return fat_refuses(display_name(name));
}

std::vector<NativePath> list_subfolders(const NativePath& folder) {
    return list_entries(folder, Kind::Folder, [](std::string_view) { return true; });
}

std::unique_ptr<FolderRenamer> Win32FileSystem::open_for_renaming(const NativePath& folder_path) {
    Win32RenameOptions options;
    options.renamed = std::make_shared<Win32ListedFiles>();
    if (NativePath(folder_path).lexically_normal() == listed_) {
        // A folder that could not be told at listing matches none now.
        options.listed = listed_identity_.empty() ? "?" : listed_identity_;
        options.expected = listed_files_;
    }
    run_files_ = options.renamed;
    auto renamer = std::make_unique<Win32FolderRenamer>(folder_path, case_journal_folder_, options);
    run_folder_ = renamer->identity();
    return renamer;
}

std::unique_ptr<FolderRenamer> Win32FileSystem::reopen_for_renaming(const NativePath& folder_path,
                                                                    const std::string& identity) {
    // Only the files as the last run left them in that folder are renamed
    // back.
    Win32RenameOptions options;
    options.listed = identity.empty() ? "?" : identity;
    options.expected = identity == run_folder_ && run_files_
                           ? std::shared_ptr<const Win32ListedFiles>(run_files_)
                           : std::make_shared<const Win32ListedFiles>();
    return std::make_unique<Win32FolderRenamer>(folder_path, case_journal_folder_, options);
}

Win32FolderRenamer::Win32FolderRenamer(NativePath folder_path, NativePath case_journal_folder,
                                       Win32RenameOptions options)
    : folder_(std::move(folder_path)),
      journal_(std::move(case_journal_folder)),
      options_(std::move(options)),
      identity_(win32_folder_identity(folder_)),
      facts_(folder_facts_of(folder_)),
      token_(random_token()) {
    other_folder_ = !options_.listed.empty() && options_.listed != identity_;
}

namespace {

bool is_case_change(const NativePath& from, const NativePath& to) {
    return from.native() != to.native() &&
           CompareStringOrdinal(from.c_str(), -1, to.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::optional<CaseEntry> Win32FolderRenamer::entry_for(const NativePath& from,
                                                       const NativePath& to) {
    const std::wstring path = folder_.native() + from.native();
    const auto file = listed_file_of(path);
    if (!file) return std::nullopt;
    CaseEntry entry{L".kronabel-" + token_ + L"-" + std::to_wstring(++temps_), from, to, *file, {}};
    // A file ID is evidence only where the volume keeps it for good.
    if (facts_ && facts_->keeps_file_ids) {
        const auto id = file_id_of(path);
        if (!id) return std::nullopt;
        entry.index = id->index;
    }
    return entry;
}

int Win32FolderRenamer::prepare(const std::vector<std::pair<NativePath, NativePath>>& plan) {
    return write_record(plan, {});
}

int Win32FolderRenamer::write_record(const std::vector<std::pair<NativePath, NativePath>>& plan,
                                     const std::vector<std::size_t>& shots) {
    if (other_folder_) return 0;  // every rename fails
    CaseRecord record;
    // Shot by shot (a file beyond the shots given is one of its own): every
    // file of a shot of more than one that moves, and every change of case.
    for (std::size_t first = 0, s = 0; first < plan.size();
         first += s < shots.size() ? shots[s++] : 1) {
        const std::size_t count = s < shots.size() ? std::min(shots[s], plan.size() - first) : 1;
        const std::size_t begin = record.entries.size();
        for (std::size_t k = first; k < first + count; ++k) {
            const auto& [from, to] = plan[k];
            if (!is_case_change(from, to) && (count < 2 || from.native() == to.native())) continue;
            // A file that is not there fails its rename (and its shot's).
            if (auto entry = entry_for(from, to)) record.entries.push_back(std::move(*entry));
        }
        if (record.entries.size() - begin > 1 && count > 1)
            record.shots.push_back({begin, record.entries.size() - begin});
    }
    if (record.entries.empty()) return 0;
    if (!facts_) return kErrorPathNotFound;
    record.folder = facts_->final_path;
    record.serial = facts_->serial;
    if (const int refused = journal_.write(record, record_)) {
        record_.clear();
        return refused;
    }
    step();
    for (auto& entry : record.entries) planned_.emplace(entry.from.native(), std::move(entry));
    return 0;
}

int Win32FolderRenamer::prepare(const std::vector<std::pair<NativePath, NativePath>>& plan,
                                const std::vector<std::size_t>& shots) {
    if (options_.expected)
        for (const auto& [from, to] : plan)
            if (!options_.expected->count(from.native()))
                if (const auto file = listed_file_of(folder_.native() + from.native()))
                    found_.emplace(from.native(), *file);
    return write_record(plan, shots);
}

int Win32FolderRenamer::check_file(const NativePath& from,
                                   std::optional<Win32ListedFile>& file) const {
    const std::wstring old_path = folder_.native() + from.native();
    // Only a file is renamed, and only the one listed under that name.
    file = listed_file_of(old_path);
    if (!file) {
        const DWORD attributes = GetFileAttributesW(old_path.c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? error_number_from_win32(GetLastError())
                                                     : kErrorFileNotFound;
    }
    if (options_.expected) {
        auto it = options_.expected->find(from.native());
        if (it == options_.expected->end()) {
            it = found_.find(from.native());
            if (it == found_.end()) return kErrorFileNotFound;
        }
        if (!(it->second == *file)) return kErrorFileNotFound;
    }
    return 0;
}

int Win32FolderRenamer::rename_shot(const std::vector<std::pair<NativePath, NativePath>>& shot) {
    set_aside_.clear();
    if (other_folder_) return kErrorPathNotFound;
    for (const auto& [from, to] : shot) {
        std::optional<Win32ListedFile> file;
        if (const int error = check_file(from, file)) return error;
        if (from.native() != to.native() && !is_case_change(from, to) &&
            GetFileAttributesW((folder_.native() + to.native()).c_str()) != INVALID_FILE_ATTRIBUTES)
            return kErrorFileExists;
    }
    for (std::size_t i = 0; i < shot.size(); ++i) {
        if (const int error = rename(shot[i].first, shot[i].second)) {
            // The shot's files moved so far go back to the names they had;
            // where one cannot, the record stays for the next start.
            while (i-- > 0) {
                const auto& [from, to] = shot[i];
                if (from.native() == to.native()) continue;
                if (MoveFileExW((folder_.native() + to.native()).c_str(),
                                (folder_.native() + from.native()).c_str(), 0)) {
                    if (options_.renamed) options_.renamed->erase(to.native());
                    if (!renamed_.empty() && renamed_.back() == to) renamed_.pop_back();
                } else {
                    record_needed_ = true;
                }
            }
            return error;
        }
    }
    return 0;
}

int Win32FolderRenamer::rename(const NativePath& from, const NativePath& to) {
    set_aside_.clear();
    if (other_folder_) return kErrorPathNotFound;
    const std::wstring old_path = folder_.native() + from.native();
    std::optional<Win32ListedFile> file;
    if (const int error = check_file(from, file)) return error;
    if (from.native() == to.native()) return 0;
    int error = 0;
    if (is_case_change(from, to)) error = change_case(from, to);
    // Without MOVEFILE_REPLACE_EXISTING an existing target is an error.
    else if (step(); !MoveFileExW(old_path.c_str(), (folder_.native() + to.native()).c_str(), 0))
        error = error_number_from_win32(GetLastError());
    if (error == 0) {
        if (options_.renamed) (*options_.renamed)[to.native()] = *file;
        renamed_.push_back(to);
    }
    return error;
}

void Win32FolderRenamer::make_durable() {
    step();
    flush_volume_of(folder_, renamed_);
    // The renames are on the medium: the record has done its work, unless
    // a file it names is still under its temporary name.
    if (!record_.empty() && !record_needed_) {
        step();
        Win32CaseJournal::end(record_);
        record_.clear();
        planned_.clear();
    }
}

// A change of case only goes through a fresh temporary name, so that the
// new spelling is stored on every file system (some keep the old one and
// report success). Where the new name is then taken by another file, the
// file goes back; where its old name was taken meanwhile too, it goes to
// a visible free name, never stays hidden under the temporary one.
int Win32FolderRenamer::change_case(const NativePath& from, const NativePath& to) {
    const std::wstring old_path = folder_.native() + from.native();
    std::optional<CaseEntry> entry;
    NativePath own_record;
    if (const auto it = planned_.find(from.native()); it != planned_.end() && it->second.to == to) {
        entry = it->second;
    } else {
        // Not in the run's plan: a record of its own, before the move.
        entry = entry_for(from, to);
        if (!entry) return kErrorFileNotFound;
        if (!facts_) return kErrorPathNotFound;
        if (const int refused =
                journal_.write({facts_->final_path, facts_->serial, {*entry}}, own_record))
            return refused;
    }
    const std::wstring temp_path = folder_.native() + entry->temp.native();
    const auto finished = [&](bool file_left) {
        if (!own_record.empty()) {
            if (!file_left) Win32CaseJournal::end(own_record);
        } else if (file_left) {
            record_needed_ = true;
        }
    };
    step();
    if (!MoveFileExW(old_path.c_str(), temp_path.c_str(), 0)) {
        const DWORD code = GetLastError();
        finished(false);
        return error_number_from_win32(code);
    }
    if (options_.between_moves) options_.between_moves();
    step();
    if (MoveFileExW(temp_path.c_str(), (folder_.native() + to.native()).c_str(), 0)) {
        finished(false);
        return 0;
    }
    const DWORD code = GetLastError();
    const NativePath landed = settle_case_change(folder_, entry->temp, from, from);
    // Where no name took the file, the record stays for the next start.
    finished(landed.empty());
    if (landed != from) set_aside_ = landed.empty() ? entry->temp : landed;
    return error_number_from_win32(code);
}

}  // namespace kronabel
