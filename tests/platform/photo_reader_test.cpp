// Photos' dates and orientation read from real files made by ImageMagick
// and exiftool, by exiv2 and by the program's own EXIF reader, which also
// meets damaged and hostile bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/error_numbers.h"
#include "platform/exif_reader.h"
#include "platform/exiv2_photo_reader.h"
#include "platform/heif_photo.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"
#include "support/temp_folder.h"
#include "support/test_heic.h"

namespace kronabel::testing {
namespace {

// Read as raw bytes, with no whitespace skipped and no newline translated. A file that cannot be
// opened gives an empty vector, not an error, so a wrong path looks like an empty photo to the
// caller.
std::vector<std::uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One photo on disk and what the readers must find in it. `photo` serves twice, as the recipe for
// making the file and as the expected result; `thumbnail` says whether the own reader must report
// an embedded one.
struct PhotoCase {
    const char* name;
    TestPhoto photo;
    bool thumbnail;
};

// A field left out is not expected back: text stays empty, and an orientation of 0 means none was
// asked for. The order counts, because the exiv2 test matches results to this table by index.
const PhotoCase kPhotos[] = {
    {"dated.jpg", {.taken = "2024:05:01 10:00:00"}, false},
    {"fraction.jpg",
     {.taken = "2024:05:01 10:00:00", .sub_seconds = "25", .offset = "+09:00"},
     false},
    {"west.jpg", {.taken = "1999:12:31 23:59:59", .offset = "-05:00", .orientation = 6}, false},
    {"thumb.jpg",
     {.taken = "2024:05:01 10:00:01", .orientation = 8, .thumbnail_colour = "blue"},
     true},
    {"undated.jpg", {.orientation = 3}, false},
    {"plain.jpg", {}, false},
    {"dated.tif", {.taken = "2023:01:02 03:04:05", .sub_seconds = "7", .orientation = 6}, false},
    {"plain.png", {}, false},
    {"phone.heic",
     {.taken = "2024:05:01 10:00:02", .sub_seconds = "5", .offset = "+09:00", .orientation = 6},
     false},
};

// The folder is filled afresh for each test, since the test framework builds a new fixture every
// time. A photo that cannot be made fails the fatal assertion in SetUp, and the test body is then
// skipped, so the tests may take the files as present.
struct PhotoFiles : ::testing::Test {
    TempFolder dir;
    void SetUp() override {
        for (const auto& c : kPhotos) ASSERT_TRUE(make_any_photo(dir / c.name, c.photo)) << c.name;
        dir.write("text.jpg", "not a photo");
    }
};

// Counts the entries of Linux's own list of this process's descriptors. The one opened to walk
// that list is counted too, so the number means something only when compared with another count
// taken the same way.
long open_descriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

// The dates of a listing and the previews, each photo's time taken in its
// preview too; nothing of the card is left open after them.
TEST_F(PhotoFiles, Exiv2ReadsWhatTheCameraWrote) {
    Exiv2PhotoReader reader;
    // Taken once the reader exists, so that only what the reads below leave open can change the
    // count.
    const long open_before = open_descriptors();
    std::vector<NativePath> names;
    for (const auto& c : kPhotos) names.emplace_back(c.name);
    // The two extra names follow the nine photos: text.jpg gets index 9, reached below as
    // std::size(kPhotos), and missing.jpg gets index 10, reached as back().
    names.emplace_back("text.jpg");
    names.emplace_back("missing.jpg");
    const auto dates = reader.dates(dir.path(), names);
    // Fatal, because the loop and the checks after it index `dates` by the position of the name.
    // One answer is due for every name asked, even for a file that does not exist.
    ASSERT_EQ(dates.size(), names.size());
    for (std::size_t i = 0; i < std::size(kPhotos); ++i) {
        SCOPED_TRACE(kPhotos[i].name);
        EXPECT_EQ(dates[i].taken, kPhotos[i].photo.taken);
        EXPECT_EQ(dates[i].sub_seconds, kPhotos[i].photo.sub_seconds);
        EXPECT_EQ(dates[i].offset, kPhotos[i].photo.offset);
        EXPECT_GT(dates[i].modified_ns, 0);
    }
    // A file that is no photo has no date taken but still has a modification time; a missing file
    // shows itself by a modification time of 0. Neither may upset the answers for the photos
    // before them.
    EXPECT_EQ(dates[std::size(kPhotos)].taken, "");
    EXPECT_GT(dates[std::size(kPhotos)].modified_ns, 0);
    EXPECT_EQ(dates.back().modified_ns, 0);
    for (const auto& c : kPhotos)
        EXPECT_EQ(reader.preview(NativePath(dir / c.name), 64).taken, c.photo.taken) << c.name;
    EXPECT_EQ(reader.preview(NativePath(dir / "text.jpg"), 64).taken, "");
    EXPECT_EQ(open_descriptors(), open_before);
}

TEST_F(PhotoFiles, TheOwnReaderReadsTheSameAndTheThumbnail) {
    for (const auto& c : kPhotos) {
        SCOPED_TRACE(c.name);
        const auto bytes = bytes_of(dir / c.name);
        const auto fields = read_exif(bytes);
        // A JPEG without EXIF and a PNG give nothing; a TIFF is EXIF's own
        // structure.
        const bool tiff = std::string_view(c.name).ends_with(".tif");
        if (std::string_view(c.name).ends_with(".heic")) continue;  // read by exiv2 alone
        // plain.jpg and plain.png end here. undated.jpg has no date either, but its orientation of
        // 3 is enough for an EXIF block, so it goes on to the full checks with an empty date
        // expected.
        if (!tiff && c.photo.taken.empty() && !c.photo.orientation) {
            EXPECT_FALSE(fields);
            continue;
        }
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->taken, c.photo.taken);
        EXPECT_EQ(fields->sub_seconds, c.photo.sub_seconds);
        EXPECT_EQ(fields->offset, c.photo.offset);
        // A photo made without an orientation must read as 1, the upright value of EXIF, so a
        // caller never meets the 0 that stands for "not asked for" in the table.
        EXPECT_EQ(fields->orientation, c.photo.orientation ? c.photo.orientation : 1);
        // A length of 0 is how the reader says there is no thumbnail. The check is fatal so that
        // the bytes below are not indexed with a range that was never set.
        ASSERT_EQ(fields->thumbnail_length > 0, c.thumbnail);
        if (c.thumbnail) {
            // The thumbnail is the JPEG exiftool put there.
            ASSERT_LE(fields->thumbnail_offset + fields->thumbnail_length, bytes.size());
            // The offset counts from the start of the file, not from the TIFF header inside it.
            // The range must be exact at both ends: FF D8 opens a JPEG and FF D9 closes it, so an
            // offset or length wrong by one byte shows here.
            EXPECT_EQ(bytes[fields->thumbnail_offset], 0xFF);
            EXPECT_EQ(bytes[fields->thumbnail_offset + 1], 0xD8);
            EXPECT_EQ(bytes[fields->thumbnail_offset + fields->thumbnail_length - 2], 0xFF);
            EXPECT_EQ(bytes[fields->thumbnail_offset + fields->thumbnail_length - 1], 0xD9);
        }
    }
    EXPECT_FALSE(read_exif(bytes_of(dir / "text.jpg")));
}

// A HEIF photo read for its dates alone is not decoded; read for a
// picture it is reduced to less than twice the side asked for; neither
// leaves a descriptor open.
TEST_F(PhotoFiles, AHeifPhotoIsDecodedOnlyAsFarAsAsked) {
    const auto open_now = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const auto before = open_now();
    // The last of the three has the right ending but no file behind it, so the name alone must not
    // decide the answer.
    EXPECT_TRUE(is_heif_file(dir / "phone.heic"));
    EXPECT_FALSE(is_heif_file(dir / "dated.jpg"));
    EXPECT_FALSE(is_heif_file(dir / "missing.heic"));
    // A side of 0 asks for no pixels: the EXIF bytes and the size are filled in, and `rgb` stays
    // empty.
    const HeifPhoto dates_only = read_heif(dir / "phone.heic", 0);
    EXPECT_FALSE(dates_only.exif.empty());
    EXPECT_TRUE(dates_only.preview.rgb.empty());
    // 64 × 48 turned: 48 × 64 as it stands.
    EXPECT_EQ(dates_only.preview.width, 48);
    EXPECT_EQ(dates_only.preview.height, 64);
    // Halved for a side of 32.
    const HeifPhoto picture = read_heif(dir / "phone.heic", 32);
    // The longer side, 64, is halved once to 32, which gives 24 × 32. The buffer holds three bytes
    // a pixel with no padding between rows, 2304 bytes in all.
    EXPECT_EQ(picture.preview.rgb_width, 24);
    EXPECT_EQ(picture.preview.rgb_height, 32);
    EXPECT_EQ(picture.preview.rgb.size(), 24u * 32u * 3u);
    EXPECT_EQ(open_now(), before);
}

// Every shorter head of a photo, and bytes changed at random, are read
// without a read outside them (the sanitizer run checks) and never give a
// thumbnail that does not lie inside them.
TEST_F(PhotoFiles, TheOwnReaderStaysInsideDamagedBytes) {
    const auto whole = bytes_of(dir / "thumb.jpg");
    const auto tiff = bytes_of(dir / "dated.tif");
    // The two sources enter the reader differently: the JPEG must be searched for its EXIF segment
    // and carries a thumbnail, while the TIFF begins with the structure itself.
    for (const auto* source : {&whole, &tiff}) {
        const std::size_t head = std::min<std::size_t>(source->size(), 4096);
        // Both ends are included, so the empty input is tried, and the undamaged file too when it
        // is no longer than 4096 bytes.
        for (std::size_t n = 0; n <= head; ++n) {
            // Each head is copied into a vector of its own length. Were the reader handed part of
            // the whole buffer, a read past the cut would land in valid memory and the sanitizer
            // would not see it.
            const std::vector<std::uint8_t> cut(source->begin(),
                                                source->begin() + static_cast<std::ptrdiff_t>(n));
            if (const auto f = read_exif(cut)) {
                EXPECT_LE(f->thumbnail_offset + f->thumbnail_length, cut.size());
            }
        }
    }
    // The seed is fixed, so a failing round comes back the same on the next run.
    std::mt19937 random(25);
    for (int round = 0; round < 20000; ++round) {
        // A fresh copy each round, so damage does not pile up. Odd rounds take the JPEG and get 2
        // or 4 changes, even rounds take the TIFF and get 1 or 3; a position may be hit twice.
        auto bytes = round % 2 ? whole : tiff;
        // Changes stay within the first 1024 bytes, near the headers at the front of the file. The
        // span must not be 0, as it divides the random number below.
        const std::size_t span = std::min<std::size_t>(bytes.size(), 1024);
        for (int k = 0; k < 1 + round % 4; ++k)
            bytes[random() % span] = static_cast<std::uint8_t>(random());
        if (const auto f = read_exif(bytes)) {
            EXPECT_LE(f->thumbnail_offset + f->thumbnail_length, bytes.size());
            // Whatever number the damage leaves in the entry, the caller must get one of EXIF's
            // eight orientations; a value outside them falls back to 1.
            EXPECT_GE(f->orientation, 1);
            EXPECT_LE(f->orientation, 8);
        }
    }
}

// Hand-made TIFF blocks: the byte orders, and offsets that point outside,
// back at themselves or at an end too far.
std::vector<std::uint8_t> tiff_block(bool little, std::vector<std::uint8_t> after_header,
                                     std::uint32_t first_directory = 8) {
    // Only the header follows `little`. The bytes in `after_header` are added as given, so the
    // caller must already have written them in the same byte order.
    std::vector<std::uint8_t> b = little ? std::vector<std::uint8_t>{'I', 'I', 42, 0}
                                         : std::vector<std::uint8_t>{'M', 'M', 0, 42};
    // Writes the offset of the first directory in four bytes. For 8 the shifts 0, 8, 16, 24 give
    // 08 00 00 00 in little-endian, and 24, 16, 8, 0 give 00 00 00 08 in big-endian.
    for (int i = 0; i < 4; ++i) {
        const int shift = little ? 8 * i : 8 * (3 - i);
        b.push_back(static_cast<std::uint8_t>(first_directory >> shift));
    }
    // The header takes 8 bytes, so the first byte added here lies at offset 8, the default place
    // of the first directory. Offsets written inside the blocks count from the start of the
    // header.
    b.insert(b.end(), after_header.begin(), after_header.end());
    return b;
}

// `readable` says whether the reader must return fields at all; the other expectations are
// compared only then. A damaged field is expected at its default, orientation 1 or empty text.
struct BlockCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool readable;
    int orientation;
    std::string taken;
    std::string sub_seconds = {};
};

// A block with an orientation of 6 whose header has the magic number
// `magic` (little-endian).
std::vector<std::uint8_t> with_magic(std::uint16_t magic) {
    auto b = tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0});
    b[2] = static_cast<std::uint8_t>(magic);
    b[3] = static_cast<std::uint8_t>(magic >> 8);
    return b;
}

// A directory is a two-byte count, entries of 12 bytes (tag, type, number of values, value or
// offset) and a four-byte offset to the next. Once the TIFF header is sound, damage further in
// costs only the field concerned and the block stays readable; without a sound header there is no
// result.
const BlockCase kBlocks[] = {
    {"little-endian orientation",
     tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}), true, 6, ""},
    {"big-endian orientation",
     tiff_block(false, {0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0}), true, 8, ""},
    {"orientation out of range",
     tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}), true, 1, ""},
    {"orientation of two values",
     tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 2, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}), true, 1, ""},
    {"first directory past the end", tiff_block(true, {}, 4000), true, 1, ""},
    {"directory count past the end", tiff_block(true, {0xFF, 0xFF, 0x12, 0x01}), true, 1, ""},
    // An EXIF directory at 26 whose DateTimeOriginal (20 bytes) lies at 44.
    {"date through the EXIF directory",
     [] {
         // The first directory starts at 8 and takes 2 + 12 + 4 = 18 bytes, so the next starts at
         // 26 and the text at 26 + 18 = 44. Adding an entry to either would move every offset
         // after it.
         std::vector<std::uint8_t> d = {1,  0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0,
                                        0,  0, 0,    0,    // no next directory
                                        1,  0, 0x03, 0x90, 2, 0, 20, 0, 0, 0, 44, 0, 0, 0,
                                        0,  0, 0,    0};
         const std::string t = "2024:05:01 10:00:00";
         d.insert(d.end(), t.begin(), t.end());
         // The entry declares 20 bytes: the 19 characters of the date and this NUL.
         d.push_back(0);
         return tiff_block(true, d);
     }(),
     true, 1, "2024:05:01 10:00:00"},
    {"date running past the end",
     [] {
         // The entry claims 200 bytes from offset 44, but the block ends at 63. The date is
         // dropped whole, not cut to what is there.
         std::vector<std::uint8_t> d = {1, 0, 0x69, 0x87, 4, 0, 1,  0, 0, 0, 26, 0, 0, 0, 0, 0, 0,
                                        0, 1, 0,    0x03, 0x90, 2, 0, 200, 0, 0, 0, 44, 0, 0, 0,
                                        0, 0, 0,    0};
         const std::string t = "2024:05:01 10:00:00";
         d.insert(d.end(), t.begin(), t.end());
         return tiff_block(true, d);
     }(),
     true, 1, ""},
    {"EXIF directory pointing at the first",
     tiff_block(true, {1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0}), true, 1, ""},
    {"a date that is not text",
     [] {
         // Differs from the good block in its type, 3 (SHORT) where text has 2 (ASCII). No date
         // may come out, though the bytes at 44 spell one.
         std::vector<std::uint8_t> d = {1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0,
                                        0, 0, 0, 0, 1, 0, 0x03, 0x90, 3, 0, 20, 0, 0, 0,
                                        44, 0, 0, 0, 0, 0, 0, 0};
         const std::string t = "2024:05:01 10:00:00";
         d.insert(d.end(), t.begin(), t.end());
         d.push_back(0);
         return tiff_block(true, d);
     }(),
     true, 1, ""},
    {"nothing read past a directory's entries",
     tiff_block(true, {0, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0}), true, 1, ""},
    {"a directory whose next offset is a byte short",
     tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0}), true, 1, ""},
    {"Olympus RAW", with_magic(0x4F52), true, 6, ""},
    {"older Olympus RAW", with_magic(0x5352), true, 6, ""},
    {"Panasonic RAW", with_magic(0x0055), true, 6, ""},
    // A fraction of three digits and its NUL fill the entry's own four bytes.
    {"fraction of a second inside its entry",
     tiff_block(true, {1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0,
                       1, 0, 0x91, 0x92, 2, 0, 4, 0, 0, 0, '1', '2', '3', 0, 0, 0, 0, 0}),
     true, 1, "", "123"},
    {"an empty JPEG segment before the EXIF block",
     [] {
         const auto tiff =
             tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
         // The first segment's length of 2 counts only the length field itself, so the search must
         // step over it and go on. The EXIF segment's length is the 26 bytes of TIFF, 6 of the
         // "Exif" mark and 2 of its own, 34; its high byte is fixed at 0, so the block must stay
         // below 248 bytes.
         std::vector<std::uint8_t> j = {0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xE1, 0,
                                        static_cast<std::uint8_t>(tiff.size() + 8),
                                        'E', 'x', 'i', 'f', 0, 0};
         j.insert(j.end(), tiff.begin(), tiff.end());
         return j;
     }(),
     true, 3, ""},
    {"JPEG fill bytes before the EXIF block",
     [] {
         const auto tiff =
             tiff_block(true, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
         // JPEG allows extra FF bytes before a marker. Two stand here before FF E1; taking the
         // second FF for the marker's code would read the length from the wrong place.
         std::vector<std::uint8_t> j = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xE1, 0,
                                        static_cast<std::uint8_t>(tiff.size() + 8),
                                        'E', 'x', 'i', 'f', 0, 0};
         j.insert(j.end(), tiff.begin(), tiff.end());
         return j;
     }(),
     true, 3, ""},
    {"not TIFF", {'I', 'M', 42, 0, 8, 0, 0, 0}, false, 1, ""},
    {"TIFF of the wrong number", {'I', 'I', 43, 0, 8, 0, 0, 0}, false, 1, ""},
    {"JPEG without EXIF", {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xDA, 0, 2}, false, 1, ""},
    {"JPEG segment of length 0", {0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 0, 0}, false, 1, ""},
    {"JPEG segment past the end",
     {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0},
     false, 1, ""},
    {"empty", {}, false, 1, ""},
};

TEST(OwnExifReader, ReadsHandMadeBlocksWithinTheirBounds) {
    for (const auto& c : kBlocks) {
        SCOPED_TRACE(c.what);
        const auto fields = read_exif(c.bytes);
        // Fatal, so the first mismatch ends the test and the later blocks are not tried.
        ASSERT_EQ(fields.has_value(), c.readable);
        if (!fields) continue;
        EXPECT_EQ(fields->orientation, c.orientation);
        EXPECT_EQ(fields->taken, c.taken);
        EXPECT_EQ(fields->sub_seconds, c.sub_seconds);
    }
}

// The order by time taken through the window model, on real photos.
TEST(PhotoOrderOnDisk, TwoCamerasInterleavedAreNumberedInTheOrderTaken) {
    TempFolder dir;
    // Camera A's clock and camera B's, their photos taken in turn; one
    // photo without a date comes last.
    const std::vector<std::pair<std::string, std::string>> shots = {
        {"A_0001.JPG", "2024:05:01 10:00:00"},
        {"A_0002.JPG", "2024:05:01 10:02:00"},
        {"B_0001.JPG", "2024:05:01 10:01:00"},
        {"B_0002.JPG", "2024:05:01 10:03:00"},
        {"C_0001.JPG", ""}};
    for (const auto& [name, taken] : shots)
        ASSERT_TRUE(make_photo(dir / name, TestPhoto{.taken = taken}));
    // Keeps each file's contents under its old name. The dates written differ from photo to photo,
    // so equal contents later prove which photo got which number.
    const auto before = dir.contents();
    // The windows, dialogs and screen are fakes, while the file system, the drives, the error
    // texts and the photo reader are the real ones. All are declared before the model and so
    // outlive it.
    FakeDialogs dialogs;
    PosixFileSystem fs;
    PosixDrives drives(std::vector<Drive>{{"/", "/"}}, dir.path());
    StandardErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    Exiv2PhotoReader photos;
    MainWindow model(Platform{dialogs, fs, drives, errors, pump, windows, help, screen, &photos});
    model.maindisp_Load();
    model.user_chooses_pattern(2);  // *.JPG
    model.user_clicks(ControlId::satsuei_jun);
    // By name the list would run A, A, B, B, C; by time the cameras alternate at minutes 0, 1, 2
    // and 3.
    EXPECT_EQ(ModelFixture::items(model.state().List1),
              (std::vector<std::string>{"A_0001.JPG", "B_0001.JPG", "A_0002.JPG", "B_0002.JPG",
                                        "C_0001.JPG"}));
    model.user_clicks(ControlId::Command2);
    model.user_edits_text(ControlId::Text2, "trip");
    model.user_clicks(ControlId::Command4);
    const auto after = dir.contents();
    // Five names afterwards mean that no photo was written over and nothing extra was left in the
    // folder.
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after.at("trip01.JPG"), before.at("A_0001.JPG"));
    EXPECT_EQ(after.at("trip02.JPG"), before.at("B_0001.JPG"));
    EXPECT_EQ(after.at("trip03.JPG"), before.at("A_0002.JPG"));
    EXPECT_EQ(after.at("trip04.JPG"), before.at("B_0002.JPG"));
    EXPECT_EQ(after.at("trip05.JPG"), before.at("C_0001.JPG"));
}

}  // namespace
}  // namespace kronabel::testing
