#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "native_name.h"
#include "photo_order.h"

namespace kronabel {

// What a photo holds for showing it small: an embedded preview, how the
// camera was turned, when it was taken and its size.
struct PhotoPreview {
    std::string jpeg = {};  // an embedded JPEG preview; empty when none is large enough
    int preview_width = 0;
    int preview_height = 0;
    int orientation = 1;     // EXIF orientation, 1 … 8
    std::string taken = {};  // DateTimeOriginal as written; empty when none
    int width = 0;           // the photo's own size in pixels; 0 when unknown
    int height = 0;
    // A picture the platform decoded itself, for formats the toolkit does
    // not read: rows of 8-bit RGB, top to bottom, already upright.
    std::vector<unsigned char> rgb = {};
    int rgb_width = 0;
    int rgb_height = 0;
    bool rgb_from_preview = false;  // decoded from the file's embedded preview
};

// Reads when photos were taken, and their previews, from their metadata.
// Never writes.
class PhotoReader {
  public:
    virtual ~PhotoReader() = default;
    // The dates of each named file of the folder, in the order of `names`;
    // a file that cannot be read has no time taken and, where it cannot
    // even be looked at, a modification time of 0.
    virtual std::vector<PhotoDates> dates(const NativePath& folder,
                                          const std::vector<NativePath>& names) = 0;
    // The same dates handed to `done` on the window's thread. A reader for
    // a window reads them on a thread of its own and returns at once, so
    // that input is taken meanwhile; a newer read takes the place of one
    // still going, whose `done` is then never called. This one reads them
    // now.
    virtual void read_dates(const NativePath& folder, const std::vector<NativePath>& names,
                            const std::function<void(std::vector<PhotoDates>)>& done) {
        done(dates(folder, names));
    }
    // The file's preview facts, its embedded preview the smallest whose
    // longer side is at least half of `side` pixels. Safe on any thread.
    virtual PhotoPreview preview(const NativePath& /*file*/, int /*side*/) { return {}; }
};

// The dates of `names` read by `reader` a part at a time, so that a read
// another has taken the place of stops soon: none once `replaced()` says so.
std::optional<std::vector<PhotoDates>> dates_unless_replaced(PhotoReader& reader,
                                                             const NativePath& folder,
                                                             const std::vector<NativePath>& names,
                                                             const std::function<bool()>& replaced);

}  // namespace kronabel
