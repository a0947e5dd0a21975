#include <gtest/gtest.h>

#include <cerrno>

#include "platform/error_numbers.h"

namespace kronabel {
namespace {

TEST(ErrorNumbers, MapErrnoToRunTimeErrors) {
    // What a user meets while renaming on a card or a drive, and what it
    // must be called; anything else is a path/file access error.
    const std::vector<std::pair<int, int>> table = {
        {ENOENT, 53},  {EEXIST, 58}, {ENOTEMPTY, 58},    {ENOSPC, 61},    {EDQUOT, 61},
        {ENODEV, 68},  {ENXIO, 68},  {ESTALE, 68},       {ENOMEDIUM, 71}, {EIO, 57},
        {EACCES, 70},  {EPERM, 70},  {EROFS, 70},        {ETXTBSY, 70},   {EXDEV, 74},
        {ENOTDIR, 76}, {ELOOP, 76},  {ENAMETOOLONG, 52}, {EINVAL, 52},    {EILSEQ, 52},
        {EMFILE, 67},  {ENFILE, 67}, {ENOMEM, 7},        {EBUSY, 75},     {EHOSTDOWN, 75}};
    for (const auto& [err, number] : table) EXPECT_EQ(error_number_from_errno(err), number) << err;
}

// The messages a run or a drive change shows, word for word.
TEST(ErrorNumbers, TheTextsARunShows) {
    const std::pair<int, const char*> texts[] = {{52, "ファイル名が不正です。"},
                                                 {53, "ファイルが見つかりません。"},
                                                 {58, "既に同じ名前のファイルが存在します。"},
                                                 {61, "ディスクの空き容量が不足しています。"},
                                                 {68, "デバイスが使用できません。"},
                                                 {70, "書き込みが許可されていません。"},
                                                 {76, "パスが見つかりません。"}};
    for (const auto& [number, text] : texts) EXPECT_EQ(standard_error_text(number), text) << number;
}

// Every number the platform can report has a text of its own, never the
// generic one; an unknown number still shows itself.
TEST(ErrorNumbers, EveryNumberThePlatformReportsHasItsOwnText) {
    const std::string generic = standard_error_text(1234);
    EXPECT_NE(generic.find("1234"), std::string::npos);
    for (int err = 1; err < 134; ++err) {
        const int number = error_number_from_errno(err);
        const std::string text = standard_error_text(number);
        EXPECT_EQ(text.find(std::to_string(number)), std::string::npos)
            << "errno " << err << " gives " << number << ", which has no text: " << text;
    }
}

}  // namespace
}  // namespace kronabel
