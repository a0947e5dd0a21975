#include "win32_case_journal.h"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <atomic>
#include <string>
#include <vector>

#include "error_numbers.h"
#include "win32_volume.h"

namespace kronabel {

namespace {

// The first line of every record. Fields are UTF-16 as the names are, one
// a line: a name never holds a line break. Then the folder, its volume's
// serial, the number of entries, a line "S first count" for each shot (as
// the journal on Linux writes a shot), and six lines for each entry. The
// shots come before the entries, and a record is read only whole.
constexpr std::wstring_view kHeader = L"kronabel-case-2";
constexpr std::size_t kHeaderLines = 4;
constexpr std::size_t kEntryLines = 6;
constexpr DWORD kMaxRecordBytes = 16 * 1024 * 1024;

// Owns one file handle. The empty state is INVALID_HANDLE_VALUE, not null, because that is what
// CreateFileW returns on failure. A copy would close the same handle twice.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name of one component that stays in its folder.
bool plain_name(const std::wstring& name) {
    // A colon is refused too, since on Windows it can introduce a drive or an alternate data
    // stream.
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/:") == std::wstring::npos;
}

// "name (n).ext" for "name.ext".
std::wstring numbered(const std::wstring& like, int n) {
    // Only the last dot counts, and a leading one does not: with n = 2, "a.tar.gz" gives "a.tar
    // (2).gz" and ".profile" gives ".profile (2)".
    const auto dot = like.rfind(L'.');
    const auto stem_end = dot == std::wstring::npos || dot == 0 ? like.size() : dot;
    return like.substr(0, stem_end) + L" (" + std::to_wstring(n) + L")" + like.substr(stem_end);
}

std::wstring hex(std::uint64_t value) {
    // 64 bits take at most 16 hex digits, plus the terminating NUL.
    wchar_t text[17];
    swprintf(text, 17, L"%llx", static_cast<unsigned long long>(value));
    return text;
}

// The whole line as a number of `base`, else none.
std::optional<std::uint64_t> number(const std::wstring& line, int base) {
    if (line.empty() || line.size() > 16 || line[0] == L'-' || line[0] == L'+') return std::nullopt;
    try {
        std::size_t used = 0;
        const auto value = std::stoull(line, &used, base);
        if (used != line.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<std::wstring> split_lines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring_view::npos;
         start = end + 1)
        lines.emplace_back(text.substr(start, end - start));
    // Text after the last line break: a record cut short.
    if (start != text.size()) lines.clear();
    return lines;
}

std::wstring text_of(const CaseRecord& record) {
    std::wstring text = std::wstring(kHeader) + L"\n" + record.folder + L"\n" + hex(record.serial) +
                        L"\n" + std::to_wstring(record.entries.size()) + L"\n";
    for (const auto& shot : record.shots)
        text += L"S " + std::to_wstring(shot.first) + L" " + std::to_wstring(shot.count) + L"\n";
    for (const auto& e : record.entries)
        text += e.temp.native() + L"\n" + e.from.native() + L"\n" + e.to.native() + L"\n" +
                hex(e.file.size) + L"\n" + hex(e.file.written) + L"\n" +
                (e.index ? hex(*e.index) : L"-") + L"\n";
    return text;
}

// The record a file holds, if it is whole and can be trusted.
std::optional<CaseRecord> read_record(const std::wstring& path) {
    // A regular file of the journal folder, opened without following a
    // link, of a record's size.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nFileSizeHigh != 0 || info.nFileSizeLow > kMaxRecordBytes ||
        info.nFileSizeLow % sizeof(wchar_t) != 0)
        return std::nullopt;
    std::wstring text(info.nFileSizeLow / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), text.data(), info.nFileSizeLow, &read, nullptr) ||
        read != info.nFileSizeLow)
        return std::nullopt;
    const auto lines = split_lines(text);
    if (lines.size() < kHeaderLines || lines[0] != kHeader) return std::nullopt;
    // The folder as the system resolved it; recovery compares it with what
    // the folder found under that path resolves to.
    CaseRecord record;
    record.folder = lines[1];
    const auto serial = number(lines[2], 16);
    const auto count = number(lines[3], 10);
    if (!serial || *serial > 0xffffffffu || !count) return std::nullopt;
    // The shots, each within the entries and after the one before it.
    std::size_t at = kHeaderLines;
    for (; at < lines.size() && lines[at].rfind(L"S ", 0) == 0; ++at) {
        const auto space = lines[at].find(L' ', 2);
        if (space == std::wstring::npos) return std::nullopt;
        const auto first = number(lines[at].substr(2, space - 2), 10);
        const auto size = number(lines[at].substr(space + 1), 10);
        const std::size_t from =
            record.shots.empty() ? 0 : record.shots.back().first + record.shots.back().count;
        if (!first || !size || *size < 2 || *first < from || *size > *count ||
            *first > *count - *size)
            return std::nullopt;
        record.shots.push_back({*first, *size});
    }
    if (lines.size() != at + *count * kEntryLines || record.folder.empty() ||
        record.folder.back() != L'\\')
        return std::nullopt;
    record.serial = static_cast<std::uint32_t>(*serial);
    for (std::size_t i = at; i < lines.size(); i += kEntryLines) {
        CaseEntry e{lines[i], lines[i + 1], lines[i + 2], {}, {}};
        const auto size = number(lines[i + 3], 16);
        const auto written = number(lines[i + 4], 16);
        if (lines[i + 5] != L"-") e.index = number(lines[i + 5], 16);
        if (!plain_name(lines[i]) || !plain_name(lines[i + 1]) || !plain_name(lines[i + 2]) ||
            !size || !written || (lines[i + 5] != L"-" && !e.index))
            return std::nullopt;
        e.file = {*size, *written};
        record.entries.push_back(std::move(e));
    }
    return record;
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the file under `path` is the one `entry` recorded.
bool is_recorded_file(const std::wstring& path, const CaseEntry& entry) {
    const auto file = listed_file_of(path);
    if (!file || !(*file == entry.file)) return false;
    if (!entry.index) return true;
    const auto id = file_id_of(path);
    return id && id->index == *entry.index;
}

// The name `name` has in `folder`, spelled as it is stored; empty where
// no entry has it.
std::wstring stored_name(const std::wstring& folder, const std::wstring& name) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + name).c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return {};
    FindClose(find);
    return data.cFileName;
}

// Whether the file of `entry` stands under `name`, spelled so (a change
// of case has both of its names on the same file).
bool stands_under(const std::wstring& folder, const std::wstring& name, const CaseEntry& entry) {
    return stored_name(folder, name) == name && is_recorded_file(folder + name, entry);
}

// A shot cut in two, some of its files under their new names and some
// not: those moved go back to their old names, so that the shot stands
// whole as it was before the run reached it. The names of the files that
// could not go back are added to `left`.
void settle_shot(const CaseRecord& record, const CaseRecord::Shot& shot,
                 std::vector<NativePath>& left) {
    const std::wstring& folder = record.folder;
    std::vector<const CaseEntry*> moved;
    bool unmoved = false;
    for (std::size_t k = shot.first; k < shot.first + shot.count; ++k) {
        const CaseEntry& e = record.entries[k];
        if (e.from == e.to) continue;
        if (!stands_under(folder, e.from.native(), e) && stands_under(folder, e.to.native(), e))
            moved.push_back(&e);
        else
            unmoved = true;
    }
    if (!unmoved) return;
    for (const CaseEntry* e : moved) {
        const std::wstring to = folder + e->to.native();
        bool back = false;
        if (same_path(e->from.native(), e->to.native()))
            // A change of case goes back through its temporary name.
            back = MoveFileExW(to.c_str(), (folder + e->temp.native()).c_str(), 0) &&
                   settle_case_change(folder, e->temp, e->to, e->from) == e->from;
        else
            back = MoveFileExW(to.c_str(), (folder + e->from.native()).c_str(), 0);
        if (!back) left.push_back(e->to);
    }
}

// Whether the file of `entry` stands under a name its change can give it:
// the new one, the old one, or a free one after the old.
bool settled_elsewhere(const std::wstring& folder, const CaseEntry& entry) {
    const auto is_it = [&](const std::wstring& name) {
        const auto file = listed_file_of(folder + name);
        return file && *file == entry.file;
    };
    if (is_it(entry.to.native()) || is_it(entry.from.native())) return true;
    for (int n = 1; n <= 99; ++n)
        if (is_it(numbered(entry.from.native(), n))) return true;
    return false;
}

}  // namespace

int Win32CaseJournal::write(const CaseRecord& record, NativePath& path) const {
    if (folder_.empty()) return kErrorPermissionDenied;
    static std::atomic<unsigned> count = 0;
    path = folder_ / (L"case-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++count));
    const std::wstring text = text_of(record);
    DWORD code = 0;
    {
        Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return error_number_from_win32(GetLastError());
        const auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        DWORD written = 0;
        // One write and one flush for the whole run.
        if (!WriteFile(file.get(), text.data(), bytes, &written, nullptr) || written != bytes ||
            !FlushFileBuffers(file.get()))
            code = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    }
    if (code == 0) return 0;
    DeleteFileW(path.c_str());
    return error_number_from_win32(code);
}

void Win32CaseJournal::end(const NativePath& path) {
    DeleteFileW(path.c_str());
}

std::wstring random_token() {
    std::uint64_t value = 0;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&value), sizeof value,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        // Not expected; the time and process still make a name no earlier
        // run of this program used.
        value = (GetTickCount64() << 20) ^ GetCurrentProcessId();
    }
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(value));
    return text;
}

NativePath default_case_journal_folder() {
    wchar_t base[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
    // When the buffer is too small, the call returns the size needed and the buffer holds no
    // usable path.
    if (length == 0 || length >= MAX_PATH) return {};
    NativePath folder = NativePath(base) / L"Kronabel";
    CreateDirectoryW(folder.c_str(), nullptr);
    folder /= L"journal";
    CreateDirectoryW(folder.c_str(), nullptr);
    // The results of creating the folders are ignored, as they usually exist already; this check
    // decides instead, and refuses a link.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {};
    return folder;
}

// Tries the new name, the old one, then numbered ones: for "a.txt" to "A.txt" that is "A.txt",
// "a.txt", "a (1).txt" up to "a (99).txt". Without flags MoveFileExW does not replace an existing
// file, so a taken name just leads to the next. An empty result means that every move failed and
// the file keeps its temporary name.
NativePath settle_case_change(const NativePath& folder, const NativePath& temp,
                              const NativePath& from, const NativePath& to) {
    const std::wstring old_path = folder.native() + temp.native();
    std::vector<std::wstring> names = {to.native(), from.native()};
    for (int n = 1; n <= 99; ++n) names.push_back(numbered(from.native(), n));
    for (const auto& name : names)
        if (MoveFileExW(old_path.c_str(), (folder.native() + name).c_str(), 0)) return name;
    return {};
}

std::vector<UnprovenCase> recover_case_changes(const NativePath& journal_folder) {
    std::vector<UnprovenCase> unproven;
    if (journal_folder.empty()) return unproven;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((journal_folder / L"case-*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return unproven;
    std::vector<std::wstring> records;
    do records.emplace_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    for (const auto& name : records) {
        const std::wstring path = (journal_folder / name).native();
        const auto record = read_record(path);
        if (!record) continue;
        // Not reachable: the card is out; its record waits for its return.
        const auto facts = folder_facts_of(record->folder);
        if (!facts) continue;
        UnprovenCase found{record->folder, {}};
        bool left = false;
        if (!same_path(facts->final_path, record->folder) || facts->serial != record->serial) {
            // Another folder under the recorded path (another card in the
            // slot): nothing there is touched.
            left = true;
            for (const auto& e : record->entries) found.names.push_back(e.temp);
        } else {
            for (const auto& e : record->entries) {
                const std::wstring temp = record->folder + e.temp.native();
                if (!exists(temp)) {
                    // Done, or never begun, only where the file is seen
                    // under a name the change gives it: a folder where it
                    // is not (another card in the slot with the same
                    // serial, as Wine reports one for every card) may be
                    // not the recorded one.
                    if (!settled_elsewhere(record->folder, e)) {
                        left = true;
                        // A shot's file that moves in one step is known by
                        // its old name; a change of case by its temporary one.
                        found.names.push_back(same_path(e.from.native(), e.to.native()) ? e.temp
                                                                                        : e.from);
                    }
                    continue;
                }
                if (!is_recorded_file(temp, e)) {
                    left = true;
                    found.names.push_back(e.temp);
                } else if (settle_case_change(record->folder, e.temp, e.from, e.to).empty()) {
                    left = true;
                }
            }
            std::vector<NativePath> kept_apart;
            for (const auto& shot : record->shots) settle_shot(*record, shot, kept_apart);
            if (!kept_apart.empty()) {
                left = true;
                found.names.insert(found.names.end(), kept_apart.begin(), kept_apart.end());
            }
        }
        const std::wstring told = (journal_folder / (L"told-" + name)).native();
        if (!left) {
            DeleteFileW(path.c_str());
            DeleteFileW(told.c_str());
        } else if (!found.names.empty() && !exists(told)) {
            // Told once: a mark beside the record keeps it from being told
            // at every start.
            HANDLE mark = CreateFileW(told.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
            unproven.push_back(std::move(found));
        }
    }
    return unproven;
}

}  // namespace kronabel
