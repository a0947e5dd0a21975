#include "win32_drives.h"

#include <windows.h>

#include <cwctype>

#include "error_numbers.h"

namespace kronabel {

namespace {

// The volume name of a drive with a medium in it. A network drive is not
// asked: a lost share would hold the list for seconds.
std::string volume_name(const wchar_t* root) {
    if (GetDriveTypeW(root) == DRIVE_REMOTE) return {};
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root, name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return display_name(NativePath(name));
}

std::vector<Drive> system_drives() {
    std::vector<Drive> drives;
    wchar_t buffer[512];
    const DWORD length = GetLogicalDriveStringsW(512, buffer);
    for (const wchar_t* p = buffer; p < buffer + length && *p; p += wcslen(p) + 1)
        drives.push_back({NativePath(p), {}});
    return drives;
}

// Whether `folder` can be entered: a folder that is there.
DWORD enter(const NativePath& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ERROR_DIRECTORY;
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

void Win32Drives::read_volume_names() {
    // An empty card reader answers at once, with no "insert a disk" box.
    const UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (auto& drive : drives_) drive.label = volume_name(drive.root.c_str());
    SetErrorMode(old_mode);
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
    // The folder is checked, never made the process's current folder: that
    // would hold the card until the next change.
    NativePath folder = current_folder(drive);
    if (const DWORD code = enter(folder)) {
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            return code == ERROR_NOT_READY ? kErrorDeviceUnavailable
                                           : error_number_from_win32(code);
        // The folder kept for the drive is gone: land on its root.
        folder = drive.root;
        if (enter(folder)) return kErrorDeviceUnavailable;
        current_folders_[letter_of(drive.root)] = folder;
    }
    current_ = drive;
    return 0;
}

}  // namespace kronabel
