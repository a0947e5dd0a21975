#include "win32_drives.h"

#include <windows.h>

#include <cwctype>

#include "error_numbers.h"

namespace kronabel {

namespace {

std::vector<Drive> system_drives() {
    std::vector<Drive> drives;
    wchar_t buffer[512];
    const DWORD length = GetLogicalDriveStringsW(512, buffer);
    for (const wchar_t* p = buffer; p < buffer + length && *p; p += wcslen(p) + 1)
        drives.push_back({NativePath(p), {}});
    return drives;
}

NativePath process_folder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    return length ? NativePath(std::wstring(buffer, length)) : NativePath(L"C:\\");
}

}  // namespace

Win32Drives::Win32Drives() : Win32Drives(system_drives(), process_folder()) {}

Win32Drives::Win32Drives(std::vector<Drive> drives, const NativePath& start_folder)
    : drives_(std::move(drives)) {
    if (drives_.empty()) drives_.push_back({NativePath(L"C:\\"), {}});
    current_ = drive_of(start_folder);
    current_folders_[letter_of(current_.root)] = start_folder;
}

wchar_t Win32Drives::letter_of(const NativePath& path) {
    const auto& text = path.native();
    return text.size() >= 2 && text[1] == L':' ? static_cast<wchar_t>(std::towupper(text[0])) : 0;
}

Drive Win32Drives::drive_of(const NativePath& path) {
    for (const auto& d : drives_)
        if (letter_of(d.root) == letter_of(path)) return d;
    return drives_.front();
}

NativePath Win32Drives::current_folder(const Drive& drive) {
    const auto it = current_folders_.find(letter_of(drive.root));
    return it == current_folders_.end() ? drive.root : it->second;
}

void Win32Drives::set_current_folder(const NativePath& folder) {
    current_folders_[letter_of(drive_of(folder).root)] = folder;
}

int Win32Drives::change_current_drive(const Drive& drive) {
    // A drive that cannot be used: no medium, no such drive, a lost share.
    if (GetFileAttributesW(drive.root.c_str()) == INVALID_FILE_ATTRIBUTES)
        return kErrorDeviceUnavailable;
    NativePath folder = current_folder(drive);
    if (!SetCurrentDirectoryW(folder.c_str())) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            return code == ERROR_NOT_READY ? kErrorDeviceUnavailable
                                           : error_number_from_win32(code);
        // The folder kept for the drive is gone: land on its root.
        folder = drive.root;
        if (!SetCurrentDirectoryW(folder.c_str())) return kErrorDeviceUnavailable;
        current_folders_[letter_of(drive.root)] = folder;
    }
    current_ = drive;
    return 0;
}

}  // namespace kronabel
