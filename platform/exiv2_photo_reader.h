#pragma once

#include "core/photo_reader.h"

namespace kronabel {

// Photos' dates and previews read by exiv2 (JPEG, TIFF and the RAW formats
// it knows) and, for HEIF photos, by libheif; the dates of several files
// at a time.
class Exiv2PhotoReader final : public PhotoReader {
  public:
    // `threads`: how many files are read at a time (0: up to four, by the
    // processors there are).
    explicit Exiv2PhotoReader(unsigned threads = 0);
    std::vector<PhotoDates> dates(const NativePath& folder,
                                  const std::vector<NativePath>& names) override;
    PhotoPreview preview(const NativePath& file, int side) override;

  private:
    unsigned threads_;
};

// One file's dates by exiv2; what cannot be read is left empty.
PhotoDates exiv2_dates(const NativePath& file);

// The dates an EXIF block gives (from its TIFF header on), by exiv2;
// empty where it gives none.
PhotoDates exif_block_dates(const std::string& block);

}  // namespace kronabel
