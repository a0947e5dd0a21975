#include <gtest/gtest.h>

#include <algorithm>

#include "core/native_name.h"
#include "core/natural_order.h"
#include "core/sequence_name.h"
#include "core/utf8.h"

namespace kronabel {
namespace {

TEST(Utf8, CountsCodePointsAndReplacesInvalidBytes) {
    EXPECT_EQ(code_point_count("写真ab"), 4u);
    EXPECT_EQ(code_point_count("\xF0\x9F\x93\xB7"), 1u);  // an emoji
    EXPECT_EQ(valid_utf8("a\xFF"
                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(valid_utf8("\xE5\x86"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // truncated
    EXPECT_EQ(valid_utf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong slash
    EXPECT_EQ(display_name(NativePath("IMG\xFF.JPG")), "IMG\xEF\xBF\xBD.JPG");
}

TEST(Utf8, TrimsOnlyTrailingHalfWidthSpaces) {
    EXPECT_EQ(trim_trailing_spaces("ab  "), "ab");
    EXPECT_EQ(trim_trailing_spaces("  "), "");
    EXPECT_EQ(trim_trailing_spaces(" a\t "), " a\t");
    EXPECT_EQ(trim_trailing_spaces("a　"), "a　");
}

TEST(NaturalOrder, SortsAsAFileManagerDoes) {
    std::vector<std::string> names = {"IMG_10.JPG",  "img_9.jpg",  "IMG_9.JPG",  "a",  "B",
                                      "IMG_010.JPG", "IMG_2b.JPG", "IMG_2a.JPG", "10", "9"};
    std::sort(names.begin(), names.end(), natural_less);
    EXPECT_EQ(names,
              (std::vector<std::string>{"9", "10", "a", "B", "IMG_2a.JPG", "IMG_2b.JPG",
                                        "IMG_9.JPG", "img_9.jpg", "IMG_010.JPG", "IMG_10.JPG"}));
}

TEST(SequenceName, BuildsFromBasePartAndPattern) {
    EXPECT_EQ(numeric_part(7, 3), "007");
    EXPECT_EQ(numeric_part(100, 3), "100");
    EXPECT_EQ(decimal_digits(0), 1);
    EXPECT_EQ(decimal_digits(100000), 6);
    EXPECT_EQ(sequence_name("写真", "01", "*.JPEG"), "写真01.JPEG");
    EXPECT_EQ(sequence_name("", "aaa", "*.jpg"), "aaa.jpg");
}

}  // namespace
}  // namespace kronabel
