/*
 * Keeps a small record on disk while a file sits under a temporary name on its way from one name
 * to another, so that a later start can bring it back to a visible name. A record has to be begun
 * before the first move and ended after the last. Recovery reads back what was written, and moves
 * a file only if it is still under the temporary name and its identity matches the record. Writer
 * and reader share nothing but the line order and the "case-" file prefix, so both sides must
 * change together.
 */
#include "win32_case_journal.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "error_numbers.h"

namespace kronabel {

namespace {

// The first line of every record. Fields are UTF-16 as the names are, one
// a line: a name never holds a line break.
constexpr std::wstring_view kHeader = L"kronabel-case-1";
constexpr DWORD kMaxRecordBytes = 64 * 1024;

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

// Text after the last line break is dropped, so a record cut off within its last line comes out
// one line short and fails the count in read_record.
std::vector<std::wstring> split_lines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring_view::npos;
         start = end + 1)
        lines.emplace_back(text.substr(start, end - start));
    return lines;
}

// The change a record holds, if it is whole and can be trusted.
std::optional<CaseChange> read_record(const std::wstring& path) {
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
    if (lines.size() != 7 || lines[0] != kHeader) return std::nullopt;
    CaseChange change;
    change.folder = lines[1];
    change.temp = lines[2];
    change.from = lines[3];
    change.to = lines[4];
    // The folder must end with a backslash because names are appended to it directly. An empty
    // folder line fails is_absolute first, so back() is not reached.
    if (!change.folder.is_absolute() || lines[1].back() != L'\\' || !plain_name(lines[2]) ||
        !plain_name(lines[3]) || !plain_name(lines[4]))
        return std::nullopt;
    // The conversions throw on a missing or overflowing number but stop quietly at trailing text:
    // "1fz" uses 2 of 3 characters and is refused by the length check.
    try {
        std::size_t used = 0;
        change.file.volume = static_cast<std::uint32_t>(std::stoul(lines[5], &used, 16));
        if (used != lines[5].size()) return std::nullopt;
        change.file.index = std::stoull(lines[6], &used, 16);
        if (used != lines[6].size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return change;
}

}  // namespace

int Win32CaseJournal::begin(const CaseChange& change, NativePath& record) const {
    if (folder_.empty()) return kErrorPermissionDenied;
    static std::atomic<unsigned> count = 0;
    // The counter tells apart records one process makes within the same clock tick.
    record = folder_ / (L"case-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++count));
    const std::wstring text = std::wstring(kHeader) + L"\n" + change.folder.native() + L"\n" +
                              change.temp.native() + L"\n" + change.from.native() + L"\n" +
                              change.to.native() + L"\n" + hex(change.file.volume) + L"\n" +
                              hex(change.file.index) + L"\n";
    // The inner block closes the handle before the delete below, which would fail while a handle
    // opened without sharing is still open.
    DWORD code = 0;
    {
        Handle file(CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        if (!file) return error_number_from_win32(GetLastError());
        const auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        DWORD written = 0;
        // A short write may set no error, so a zero code becomes ERROR_DISK_FULL; otherwise it
        // would pass for success.
        if (!WriteFile(file.get(), text.data(), bytes, &written, nullptr) || written != bytes ||
            !FlushFileBuffers(file.get()))
            code = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    }
    if (code == 0) return 0;
    DeleteFileW(record.c_str());
    return error_number_from_win32(code);
}

// A failed delete is harmless to the file: recovery finds nothing under the temporary name and
// removes the record then.
void Win32CaseJournal::end(const NativePath& record) {
    DeleteFileW(record.c_str());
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

void recover_case_changes(const NativePath& journal_folder) {
    if (journal_folder.empty()) return;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((journal_folder / L"case-*").c_str(), FindExInfoBasic, &data,
                                   FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return;
    // Paths are gathered first, so that no record is deleted while the folder is still being
    // searched.
    std::vector<std::wstring> records;
    do records.push_back((journal_folder / data.cFileName).native());
    while (FindNextFileW(find, &data));
    FindClose(find);
    for (const auto& record : records) {
        const auto change = read_record(record);
        // An unreadable record, or one whose folder is not there now, is kept for a later start.
        if (!change || !exists(change->folder.native())) continue;
        const std::wstring temp = change->folder.native() + change->temp.native();
        if (exists(temp)) {
            // Only the recorded file is moved on: another file under that
            // name is not ours.
            if (file_id_of(temp) != change->file) continue;
            if (settle_case_change(change->folder, change->temp, change->from, change->to).empty())
                continue;
        }
        // Deleted only after the move: if killed in between, the next run finds the temporary name
        // gone and just removes the record.
        DeleteFileW(record.c_str());
    }
}

}  // namespace kronabel
