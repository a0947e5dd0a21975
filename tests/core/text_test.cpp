/*
 * Tests the text helpers that the window logic builds on: UTF-8 counting and repair, trimming,
 * natural sorting and the making of new names. They are plain functions called directly, with no
 * model or fakes. Sorting is checked by two routes, natural_less as a comparator and natural_sort,
 * which must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/native_name.h"
#include "core/natural_order.h"
#include "core/sequence_name.h"
#include "core/utf8.h"

namespace kronabel {
namespace {

TEST(Utf8, CountsCodePointsAndReplacesInvalidBytes) {
    // Two characters of three bytes and two of one byte: eight bytes, four code points.
    EXPECT_EQ(code_point_count("写真ab"), 4u);
    EXPECT_EQ(code_point_count("\xF0\x9F\x93\xB7"), 1u);  // an emoji
    // The literals are split so that the b is not read as a further hex digit of the escape before
    // it.
    EXPECT_EQ(valid_utf8("a\xFF"
                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    // Each invalid byte gets a replacement of its own, so two bytes give two marks.
    EXPECT_EQ(valid_utf8("\xE5\x86"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // truncated
    EXPECT_EQ(valid_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong slash
#ifndef _WIN32  // names there are UTF-16, never invalid bytes
    EXPECT_EQ(display_name(NativePath("IMG\xFF.JPG")), "IMG\xEF\xBF\xBD.JPG");
#endif
}

TEST(Utf8, TrimsOnlyTrailingHalfWidthSpaces) {
    EXPECT_EQ(trim_trailing_spaces("ab  "), "ab");
    EXPECT_EQ(trim_trailing_spaces("  "), "");
    EXPECT_EQ(trim_trailing_spaces(" a\t "), " a\t");
    EXPECT_EQ(trim_trailing_spaces("a　"), "a　");
}

// Runs of digits compare by value, so 9 comes before 10, and letters without regard to case, so a
// comes before B. Names that tie under those rules still get a fixed order: IMG_9.JPG before
// img_9.jpg, and IMG_010.JPG before IMG_10.JPG.
TEST(NaturalOrder, SortsAsAFileManagerDoes) {
    std::vector<std::string> names = {"IMG_10.JPG",  "img_9.jpg",  "IMG_9.JPG",  "a",  "B",
                                      "IMG_010.JPG", "IMG_2b.JPG", "IMG_2a.JPG", "10", "9"};
    std::sort(names.begin(), names.end(), natural_less);
    EXPECT_EQ(names,
              (std::vector<std::string>{"9", "10", "a", "B", "IMG_2a.JPG", "IMG_2b.JPG",
                                        "IMG_9.JPG", "img_9.jpg", "IMG_010.JPG", "IMG_10.JPG"}));
}

// Full-width digits count as the digits they are, mixed with half-width
// ones in one name or across names.
TEST(NaturalOrder, FullWidthDigitsCountAsDigits) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> rows = {
        {{"写真１０.jpg", "写真２.jpg", "写真９.jpg", "写真１.jpg"},
         {"写真１.jpg", "写真２.jpg", "写真９.jpg", "写真１０.jpg"}},
        {{"写真10.jpg", "写真９.jpg", "写真2.jpg", "写真１１.jpg"},
         {"写真2.jpg", "写真９.jpg", "写真10.jpg", "写真１１.jpg"}},
        {{"p１0", "p9", "p０９"}, {"p9", "p０９", "p１0"}},  // a run of both widths
        {{"第１２話", "第３話", "第１話"}, {"第１話", "第３話", "第１２話"}},
        {{"ａ１", "ａ"}, {"ａ", "ａ１"}},  // full-width letters are no digits
    };
    for (const auto& [given, ordered] : rows) {
        auto names = given;
        std::sort(names.begin(), names.end(), natural_less);
        EXPECT_EQ(names, ordered) << ordered.back();
        names = given;
        natural_sort(names);
        EXPECT_EQ(names, ordered) << ordered.back();
    }
}

TEST(NaturalOrder, SortingByKeysGivesTheSameOrder) {
    std::vector<std::string> names = {
        "",    "0",   "00", "a0",   "a00b",         "A0b",        "x9",
        "x09", "x10", "x",  "x.",   "x/",           "x:",         "Z",
        "_",   "~1",  "1~", "\xE9", "file001.jpeg", "file1.jpeg", "FILE1.JPEG"};
    // A fixed seed gives the same 400 names in each run, and unsigned arithmetic wraps by
    // definition. The top four bits set a length from 0 to 15, and bytes are drawn one at a time,
    // so broken UTF-8 sequences can occur too.
    std::uint32_t seed = 12345;
    const std::string alphabet = "0019aAbB._-~\xE3\xEF\xBC\x91\x90";
    for (int i = 0; i < 400; ++i) {
        std::string n;
        for (int len = static_cast<int>((seed = seed * 1103515245 + 12345) >> 28); len > 0; --len)
            n += alphabet[((seed = seed * 1103515245 + 12345) >> 16) % alphabet.size()];
        names.push_back(n);
    }
    auto expected = names;
    std::sort(expected.begin(), expected.end(), natural_less);
    natural_sort(names);
    // std::sort may leave equivalent elements in either order, so this check relies on
    // natural_less telling different names apart; identical names can swap unseen.
    EXPECT_EQ(names, expected);
}

TEST(SequenceName, BuildsFromBasePartAndPattern) {
    EXPECT_EQ(numeric_part(7, 3), "007");
    EXPECT_EQ(numeric_part(100, 3), "100");
    EXPECT_EQ(decimal_digits(0), 1);
    EXPECT_EQ(decimal_digits(100000), 6);
    // The star of the pattern is dropped and the rest is added with its case kept, so *.JPEG adds
    // .JPEG.
    EXPECT_EQ(sequence_name("写真", "01", "*.JPEG"), "写真01.JPEG");
    EXPECT_EQ(sequence_name("", "aaa", "*.jpg"), "aaa.jpg");
}

}  // namespace
}  // namespace kronabel
