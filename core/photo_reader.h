#pragma once

#include <vector>

#include "native_name.h"
#include "photo_order.h"

namespace kronabel {

// Reads when photos were taken from their metadata. Never writes.
class PhotoReader {
  public:
    virtual ~PhotoReader() = default;
    // The dates of each named file of the folder, in the order of `names`;
    // a file that cannot be read has no time taken and, where it cannot
    // even be looked at, a modification time of 0.
    virtual std::vector<PhotoDates> dates(const NativePath& folder,
                                          const std::vector<NativePath>& names) = 0;
};

}  // namespace kronabel
