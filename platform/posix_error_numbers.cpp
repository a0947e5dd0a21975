/*
 * Turns an errno value into a run-time error number by a linear search of a fixed table, where
 * several errno values may share one number.
 */
#include <array>
#include <cerrno>
#include <utility>

#include "error_numbers.h"

namespace kronabel {

namespace {

// errno values and the run-time error numbers they stand for.
constexpr std::array<std::pair<int, int>, 24> kFromErrno = {{
    {ENOENT, 53}, {EEXIST, 58},    {ENOTEMPTY, 58}, {ENOSPC, 61},  {EDQUOT, 61}, {ENODEV, 68},
    {ENXIO, 68},  {ENOMEDIUM, 71}, {ESTALE, 68},    {EIO, 57},     {EACCES, 70}, {EPERM, 70},
    {EROFS, 70},  {ETXTBSY, 70},   {EXDEV, 74},     {ENOTDIR, 76}, {ELOOP, 76},  {ENAMETOOLONG, 52},
    {EINVAL, 52}, {EILSEQ, 52},    {EMFILE, 67},    {ENFILE, 67},  {ENOMEM, 7},  {EBUSY, 75},
}};

}  // namespace

int error_number_from_errno(int err) {
    for (const auto& [e, number] : kFromErrno)
        if (e == err) return number;
    // Zero is not in the table either, so success would come back as this error: ask only after a
    // failure.
    return kErrorPathFileAccess;
}

}  // namespace kronabel
