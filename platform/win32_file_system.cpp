#include "win32_file_system.h"

#include <windows.h>

#include "core/natural_order.h"
#include "error_numbers.h"

namespace kronabel {

namespace {

enum class Kind { File, Folder };

// The folder's visible entries of one kind, in natural order of their
// UTF-8 names.
template <typename Accept>
std::vector<NativePath> list_entries(const NativePath& folder, Kind wanted, Accept accept) {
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
        if (accept(utf8)) names.push_back(utf8);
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
    return list_entries(folder, Kind::File,
                        [&](std::string_view name) { return matches_pattern(name, pattern); });
}

std::vector<NativePath> list_subfolders(const NativePath& folder) {
    return list_entries(folder, Kind::Folder, [](std::string_view) { return true; });
}

std::unique_ptr<FolderRenamer> Win32FileSystem::open_for_renaming(const NativePath& folder_path) {
    return std::make_unique<Win32FolderRenamer>(folder_path, case_journal_folder_);
}

int Win32FolderRenamer::rename(const NativePath& from, const NativePath& to) {
    set_aside_.clear();
    const std::wstring old_path = folder_.native() + from.native();
    if (from.native() == to.native())
        return GetFileAttributesW(old_path.c_str()) == INVALID_FILE_ATTRIBUTES ? 53 : 0;
    if (CompareStringOrdinal(from.c_str(), -1, to.c_str(), -1, TRUE) == CSTR_EQUAL)
        return change_case(from, to);
    // Without MOVEFILE_REPLACE_EXISTING an existing target is an error.
    if (MoveFileExW(old_path.c_str(), (folder_.native() + to.native()).c_str(), 0)) return 0;
    return error_number_from_win32(GetLastError());
}

// A change of case only goes through a fresh temporary name, so that the
// new spelling is stored on every file system (some keep the old one and
// report success). Where the new name is then taken by another file, the
// file goes back; where its old name was taken meanwhile too, it goes to
// a visible free name, never stays hidden under the temporary one.
int Win32FolderRenamer::change_case(const NativePath& from, const NativePath& to) {
    const std::wstring old_path = folder_.native() + from.native();
    const auto file = file_id_of(old_path);
    if (!file) return error_number_from_win32(GetLastError());
    NativePath temp;
    for (unsigned n = 1;
         temp.empty() ||
         GetFileAttributesW((folder_.native() + temp.native()).c_str()) != INVALID_FILE_ATTRIBUTES;
         ++n)
        temp = L".kronabel-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n);
    NativePath record;
    if (const int refused = journal_.begin({folder_, temp, from, to, *file}, record))
        return refused;
    const std::wstring temp_path = folder_.native() + temp.native();
    if (!MoveFileExW(old_path.c_str(), temp_path.c_str(), 0)) {
        const DWORD code = GetLastError();
        Win32CaseJournal::end(record);
        return error_number_from_win32(code);
    }
    if (between_moves_) between_moves_();
    if (MoveFileExW(temp_path.c_str(), (folder_.native() + to.native()).c_str(), 0)) {
        Win32CaseJournal::end(record);
        return 0;
    }
    const DWORD code = GetLastError();
    const NativePath landed = settle_case_change(folder_, temp, from, from);
    // Where no name took the file, the record stays for the next start.
    if (!landed.empty()) Win32CaseJournal::end(record);
    if (landed != from) set_aside_ = landed.empty() ? temp : landed;
    return error_number_from_win32(code);
}

}  // namespace kronabel
