#include <gtest/gtest.h>

#include <cerrno>

#include "platform/error_numbers.h"

namespace kronabel {
namespace {

TEST(ErrorNumbers, MapErrnoToRunTimeErrors) {
    const std::vector<std::pair<int, int>> table = {
        {ENOENT, 53}, {EEXIST, 58}, {ENOSPC, 61},  {EDQUOT, 61},       {ENXIO, 68},    {EACCES, 70},
        {EROFS, 70},  {EXDEV, 74},  {ENOTDIR, 76}, {ENAMETOOLONG, 52}, {EHOSTDOWN, 75}};
    for (const auto& [err, number] : table) EXPECT_EQ(error_number_from_errno(err), number) << err;
}

TEST(ErrorNumbers, EveryNumberHasAJapaneseText) {
    EXPECT_EQ(standard_error_text(53), "ファイルが見つかりません。");
    EXPECT_EQ(standard_error_text(58), "既に同じ名前のファイルが存在します。");
    for (int n : {52, 55, 57, 61, 68, 70, 71, 74, 75, 76, 31036, 31037})
        EXPECT_FALSE(standard_error_text(n).empty());
    EXPECT_NE(standard_error_text(1234).find("1234"), std::string::npos);
}

}  // namespace
}  // namespace kronabel
