/*
 * Checks which files of a folder go along when photos are renamed, and under what names. Each row
 * of the table gives a folder listing, a run of old and new photo names and the renames expected;
 * one test passes each row to companion_renames and compares the result in order. A companion
 * shares the photo's stem, or is the photo's whole name with .xmp added, and letter case is
 * ignored in that match.
 */
#include "core/photo_companions.h"

#include <gtest/gtest.h>

namespace kronabel {
namespace {

using Run = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// In each expected rename the number is the photo's index in run, so results follow the run and,
// within one photo, the folder's listing.
struct CompanionCase {
    const char* what;
    Names folder;
    Run run;
    std::vector<CompanionRename> expected;
};

const CompanionCase kCases[] = {
    {"a camera's RAW, sidecars and thumbnail",
     {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0001.XMP", "IMG_0001.THM", "IMG_0001.AAE",
      "IMG_0001.JPG.xmp", "IMG_0002.JPG"},
     {{"IMG_0001.JPG", "photo001.JPG"}},
     {{0, "IMG_0001.CR2", "photo001.CR2"},
      {0, "IMG_0001.XMP", "photo001.XMP"},
      {0, "IMG_0001.THM", "photo001.THM"},
      {0, "IMG_0001.AAE", "photo001.AAE"},
      {0, "IMG_0001.JPG.xmp", "photo001.JPG.xmp"}}},
    {"in run order, each photo's in the folder's order",
     {"B.JPG", "A.JPG", "B.XMP", "A.CR2", "A.XMP"},
     {{"B.JPG", "p1.JPG"}, {"A.JPG", "p2.JPG"}},
     {{0, "B.XMP", "p1.XMP"}, {1, "A.CR2", "p2.CR2"}, {1, "A.XMP", "p2.XMP"}}},
    {"stems and extensions in either case, the companion's own case kept",
     {"IMG_0001.JPG", "img_0001.cr2", "IMG_0001.jpg.XMP"},
     {{"IMG_0001.JPG", "photo001.JPG"}},
     {{0, "img_0001.cr2", "photo001.cr2"}, {0, "IMG_0001.jpg.XMP", "photo001.JPG.XMP"}}},
    {"another stem is no companion",
     {"IMG_0001.JPG", "IMG_00011.CR2", "IMG_000.CR2", "IMG_0001.JPG.txt", "IMG_0001.edit.XMP",
      "IMG_0001", "xIMG_0001.CR2"},
     {{"IMG_0001.JPG", "photo001.JPG"}},
     {}},
    {"a file of the run is no companion",
     {"IMG_0001.JPG", "IMG_0001.CR2", "IMG_0001.XMP"},
     {{"IMG_0001.JPG", "photo001.JPG"}, {"IMG_0001.CR2", "photo002.CR2"}},
     {}},
    {"a file of two photos is no one's",
     {"IMG_0001.JPG", "IMG_0001.JPEG", "IMG_0001.XMP", "IMG_0001.JPG.xmp"},
     {{"IMG_0001.JPG", "a1.JPG"}, {"IMG_0001.JPEG", "a2.JPEG"}},
     {{0, "IMG_0001.JPG.xmp", "a1.JPG.xmp"}}},
    {"a photo without an extension has only a whole-name sidecar",
     {"SHOT", "SHOT.xmp", "SHOT.CR2"},
     {{"SHOT", "p1"}},
     {{0, "SHOT.xmp", "p1.xmp"}}},
    {"a new name without an extension takes the companion's",
     {"A.JPG", "A.CR2"},
     {{"A.JPG", "p1"}},
     {{0, "A.CR2", "p1.CR2"}}},
    {"names of dots alone are no stems",
     {".JPG", ".CR2", "A.JPG"},
     {{".JPG", "p1.JPG"}, {"A.JPG", "p2.JPG"}},
     {}},
    {"a multi-byte stem",
     {"写真１.JPG", "写真１.XMP"},
     {{"写真１.JPG", "旅行01.JPG"}},
     {{0, "写真１.XMP", "旅行01.XMP"}}},
    {"the first and last letters fold too",
     {"AZ_1.JPG", "az_1.cr2", "ZA.JPG", "za.XMP"},
     {{"AZ_1.JPG", "p1.JPG"}, {"ZA.JPG", "p2.JPG"}},
     {{0, "az_1.cr2", "p1.cr2"}, {1, "za.XMP", "p2.XMP"}}},
    {"the shortest whole-name sidecar",
     {"A", "A.xmp", "xmp"},
     {{"A", "p1"}},
     {{0, "A.xmp", "p1.xmp"}}},
    {"no run", {"A.JPG", "A.CR2"}, {}, {}},
};

TEST(PhotoCompanions, AreTheFilesOfTheSameShot) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto got = companion_renames(c.folder, c.run);
        // Ends the test on a different count, since the loop indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].photo, c.expected[i].photo) << i;
            EXPECT_EQ(got[i].from, c.expected[i].from) << i;
            EXPECT_EQ(got[i].to, c.expected[i].to) << i;
        }
    }
}

}  // namespace
}  // namespace kronabel
