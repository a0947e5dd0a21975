/*
 * Asks Windows which file or folder a path stands for, and how large and how recently written a
 * file is. Identity needs an open handle, while size and time come from the path alone.
 */
#include "win32_file_identity.h"

#include <windows.h>

namespace kronabel {

namespace {

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 5 give 4294967301.
std::uint64_t joined(DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | low;
}

// What the system knows of the file or folder itself (a link is not
// followed).
std::optional<BY_HANDLE_FILE_INFORMATION> information_of(const NativePath& path) {
    // Access 0 asks for no reading or writing, only for the file's data. Without
    // FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
    HANDLE handle = CreateFileW(
        path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known) return std::nullopt;
    return info;
}

}  // namespace

std::optional<Win32FileId> file_id_of(const NativePath& path) {
    const auto info = information_of(path);
    if (!info) return std::nullopt;
    return Win32FileId{info->dwVolumeSerialNumber,
                       joined(info->nFileIndexHigh, info->nFileIndexLow)};
}

std::optional<Win32ListedFile> listed_file_of(const NativePath& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return Win32ListedFile{
        joined(data.nFileSizeHigh, data.nFileSizeLow),
        joined(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

std::string win32_folder_identity(const NativePath& folder) {
    const auto info = information_of(folder);
    if (!info) return {};
    // The colon keeps pairs apart: volume 1 with index 23 gives "1:23", volume 12 with index 3
    // "12:3".
    return std::to_string(info->dwVolumeSerialNumber) + ":" +
           std::to_string(joined(info->nFileIndexHigh, info->nFileIndexLow));
}

}  // namespace kronabel
