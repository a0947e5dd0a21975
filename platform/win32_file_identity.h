#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/native_name.h"

namespace kronabel {

// Which file a name stands for on Windows: its volume and its file index.
struct Win32FileId {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const Win32FileId&) const = default;
};

std::optional<Win32FileId> file_id_of(const NativePath& path);

// What tells a listed file from another file under its name on Windows: its
// size and its last write time, which a rename keeps.
struct Win32ListedFile {
    std::uint64_t size = 0;
    std::uint64_t written = 0;
    bool operator==(const Win32ListedFile&) const = default;
};
using Win32ListedFiles = std::map<std::wstring, Win32ListedFile>;

// The listed file of the regular file at `path`; none for a folder or a
// name that is not there.
std::optional<Win32ListedFile> listed_file_of(const NativePath& path);

// Which folder this is: its volume's serial number and the folder's file
// index ("" where it cannot be opened). Another card in the reader has
// another serial number.
std::string win32_folder_identity(const NativePath& folder);

}  // namespace kronabel
