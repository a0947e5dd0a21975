/*
 * Resolves a folder to its final path and volume facts, and pushes pending writes to the medium.
 * Both jobs use short-lived handles that share reading, writing and deleting, so they do not block
 * other openers while held. Flushing falls back from the volume to the folder to single files, and
 * stops at the first level that succeeds.
 */
#include "win32_volume.h"

#include <windows.h>

#include <cwchar>

namespace kronabel {

namespace {

HANDLE open_folder(const NativePath& folder, DWORD access) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS; access 0 is enough to query
    // it.
    return CreateFileW(folder.c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool flush_path(const std::wstring& path, DWORD flags) {
    // FlushFileBuffers needs a handle opened for writing.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed;
}

}  // namespace

bool ids_follow_entries(const wchar_t* file_system) {
    for (const wchar_t* name : {L"FAT", L"FAT12", L"FAT16", L"FAT32", L"exFAT", L"vfat"})
        if (_wcsicmp(file_system, name) == 0) return true;
    return false;
}

std::optional<Win32FolderFacts> folder_facts_of(const NativePath& folder) {
    HANDLE handle = open_folder(folder, 0);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    Win32FolderFacts facts;
    wchar_t path[32768];
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    wchar_t file_system[MAX_PATH + 1] = L"";
    DWORD serial = 0, flags = 0;
    const bool known = GetVolumeInformationByHandleW(handle, nullptr, 0, &serial, nullptr, &flags,
                                                     file_system, MAX_PATH + 1);
    CloseHandle(handle);
    // A buffer too small makes the path call return the size it needs, so 32768 or more means no
    // path was stored.
    if (length == 0 || length >= 32768 || !known) return std::nullopt;
    facts.final_path.assign(path, length);
    if (facts.final_path.back() != L'\\') facts.final_path += L'\\';
    facts.serial = serial;
    facts.keeps_file_ids =
        (flags & FILE_SUPPORTS_OPEN_BY_FILE_ID) && !ids_follow_entries(file_system);
    return facts;
}

bool flush_volume_of(const NativePath& folder, const std::vector<NativePath>& files) {
    // The volume: "\\.\E:" for a folder on E:, which needs the right to
    // write to the device.
    wchar_t volume[MAX_PATH];
    if (GetVolumePathNameW(folder.c_str(), volume, MAX_PATH)) {
        std::wstring device = volume;
        if (!device.empty() && device.back() == L'\\') device.pop_back();
        // "E:\" is cut to "E:" and passes; a volume mounted in a folder, such as "C:\mnt\card\",
        // is longer than two characters and falls through to the folder.
        if (device.size() == 2 && device[1] == L':' && flush_path(L"\\\\.\\" + device, 0))
            return true;
    }
    if (flush_path(folder.native(), FILE_FLAG_BACKUP_SEMANTICS)) return true;
    bool flushed = false;
    // flush_path stands before the || so that each file is flushed even after one succeeded.
    for (const auto& file : files)
        flushed = flush_path(folder.native() + file.native(), 0) || flushed;
    return flushed;
}

}  // namespace kronabel
