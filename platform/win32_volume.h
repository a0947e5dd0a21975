#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/native_name.h"

namespace kronabel {

// What identifies a folder across a card's removal, a restart and another
// machine: the path the system resolves it to (links and mount points
// followed, "\\?\E:\DCIM\" with the separator), the serial number of its
// volume, and whether that volume keeps a file's ID for good (NTFS does;
// FAT and exFAT make IDs from where an entry lies, which a rename to a
// longer name or a remount can change).
struct Win32FolderFacts {
    std::wstring final_path;
    std::uint32_t serial = 0;
    bool keeps_file_ids = false;
};

std::optional<Win32FolderFacts> folder_facts_of(const NativePath& folder);

// Whether the named file system makes a file's ID from the entry's place.
bool ids_follow_entries(const wchar_t* file_system);

// Writes what the system holds for the folder's volume through to the
// medium: the whole volume where the user may flush it, else the folder,
// else each of `files` (names in the folder). Returns whether one of them
// was flushed.
bool flush_volume_of(const NativePath& folder, const std::vector<NativePath>& files);

}  // namespace kronabel
