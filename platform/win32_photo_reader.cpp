/*
 * Opens each named photo once, takes its last write time and first bytes through that handle, and
 * passes the bytes to the EXIF parser. Results keep the order of the names, one slot for each. A
 * photo that cannot be opened leaves its slot as constructed, and one without EXIF can still have
 * its write time; neither stops the others.
 */
#include "win32_photo_reader.h"

#include <windows.h>

#include <algorithm>

#include "exif_reader.h"

namespace kronabel {

std::optional<std::vector<std::uint8_t>> read_file_head(const NativePath& file, std::size_t limit,
                                                        std::int64_t& modified_ns) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    FILETIME written{};
    if (GetFileTime(handle, nullptr, nullptr, &written)) {
        // 100 ns units since 1601; 1970 is 11644473600 s later.
        const std::int64_t ticks = static_cast<std::int64_t>(
            ULARGE_INTEGER{{written.dwLowDateTime, written.dwHighDateTime}}.QuadPart);
        modified_ns = (ticks - 116444736000000000LL) * 100;
    }
    std::vector<std::uint8_t> bytes(limit);
    std::size_t filled = 0;
    // ReadFile may deliver less than asked, so reading goes on until the limit, an error or a
    // count of zero, which means end of file.
    while (filled < limit) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(limit - filled, 1 << 20));
        if (!ReadFile(handle, bytes.data() + filled, want, &got, nullptr) || got == 0) break;
        filled += got;
    }
    CloseHandle(handle);
    // An empty file gives an empty vector, not nullopt, which is kept for a failed open.
    bytes.resize(filled);
    return bytes;
}

std::vector<PhotoDates> Win32PhotoReader::dates(const NativePath& folder,
                                                const std::vector<NativePath>& names) {
    std::vector<PhotoDates> out(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        PhotoDates& dates = out[i];
        const auto head = read_file_head(folder / names[i], kExifHeadBytes, dates.modified_ns);
        if (!head) continue;
        if (const auto fields = read_exif(*head)) {
            dates.taken = fields->taken;
            if (!dates.taken.empty()) {
                dates.sub_seconds = fields->sub_seconds;
                dates.offset = fields->offset;
            }
        }
    }
    return out;
}

}  // namespace kronabel
