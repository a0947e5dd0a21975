/*
 * Turns a Win32 error code into a run-time error number by walking a small fixed table, where
 * several codes may share one number.
 */
#include <windows.h>

#include <array>
#include <utility>

#include "error_numbers.h"

namespace kronabel {

namespace {

// Win32 error codes and the run-time error numbers they stand for.
constexpr std::array<std::pair<unsigned long, int>, 22> kFromWin32 = {{
    {ERROR_FILE_NOT_FOUND, 53},   {ERROR_PATH_NOT_FOUND, 76},
    {ERROR_ACCESS_DENIED, 70},    {ERROR_INVALID_DRIVE, 68},
    {ERROR_NOT_SAME_DEVICE, 74},  {ERROR_WRITE_PROTECT, 70},
    {ERROR_NOT_READY, 71},        {ERROR_SHARING_VIOLATION, 55},
    {ERROR_LOCK_VIOLATION, 70},   {ERROR_HANDLE_DISK_FULL, 61},
    {ERROR_DISK_FULL, 61},        {ERROR_BAD_NETPATH, 68},
    {ERROR_DEV_NOT_EXIST, 68},    {ERROR_FILE_EXISTS, 58},
    {ERROR_ALREADY_EXISTS, 58},   {ERROR_INVALID_NAME, 52},
    {ERROR_BAD_PATHNAME, 76},     {ERROR_FILENAME_EXCED_RANGE, 52},
    {ERROR_DIRECTORY, 76},        {ERROR_TOO_MANY_OPEN_FILES, 67},
    {ERROR_NOT_ENOUGH_MEMORY, 7}, {ERROR_UNRECOGNIZED_VOLUME, 71},
}};

}  // namespace

// Call it only after a failure: code 0 has no row either, so a success passed in would come back
// as an error.
int error_number_from_win32(unsigned long code) {
    for (const auto& [c, number] : kFromWin32)
        if (c == code) return number;
    // A code without a row still yields an error, so an unexpected failure is not taken for
    // success.
    return kErrorPathFileAccess;
}

}  // namespace kronabel
