#pragma once

namespace kronabel {

// The run-time error numbers that the code itself names.
inline constexpr int kErrorBadFileName = 52;
inline constexpr int kErrorFileNotFound = 53;
inline constexpr int kErrorFileExists = 58;
inline constexpr int kErrorDiskFull = 61;
inline constexpr int kErrorDeviceUnavailable = 68;
inline constexpr int kErrorPermissionDenied = 70;
inline constexpr int kErrorPathFileAccess = 75;
inline constexpr int kErrorPathNotFound = 76;

}  // namespace kronabel
