#pragma once

// The file system and drives of the platform the program is built for.

#ifdef _WIN32
#include "win32_drives.h"
#include "win32_file_system.h"
#else
#include "posix_drives.h"
#include "posix_file_system.h"
#endif

namespace kronabel {

#ifdef _WIN32
using NativeFileSystem = Win32FileSystem;
using NativeDrives = Win32Drives;
#else
using NativeFileSystem = PosixFileSystem;
using NativeDrives = PosixDrives;
#endif

}  // namespace kronabel
