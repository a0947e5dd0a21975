#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/photo_reader.h"

namespace kronabel {

// Photos' dates on Windows, read by the program's own EXIF reader from the
// first bytes of each file.
class Win32PhotoReader final : public PhotoReader {
  public:
    std::vector<PhotoDates> dates(const NativePath& folder,
                                  const std::vector<NativePath>& names) override;
};

// The first `limit` bytes of a file (fewer when it is shorter), opened for
// reading only and shared with every other opener; none when it cannot be
// opened. `modified_ns` gets its last write time since 1970 UTC.
std::optional<std::vector<std::uint8_t>> read_file_head(const NativePath& file, std::size_t limit,
                                                        std::int64_t& modified_ns);

}  // namespace kronabel
