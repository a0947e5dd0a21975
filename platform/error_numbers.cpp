/*
 * Turns errno values into run-time error numbers, and those numbers into Japanese messages. Each
 * number that the first table yields, and the fallback 75, has an entry in the second, so a
 * failure mapped here gets a specific text.
 */
#include "error_numbers.h"

#include <array>
#include <cerrno>
#include <utility>

namespace kronabel {

namespace {

// Several errno values may share one number: EACCES, EPERM, EROFS and ETXTBSY all give 70.
constexpr std::array<std::pair<int, int>, 24> kFromErrno = {{
    {ENOENT, 53}, {EEXIST, 58},    {ENOTEMPTY, 58}, {ENOSPC, 61},  {EDQUOT, 61}, {ENODEV, 68},
    {ENXIO, 68},  {ENOMEDIUM, 71}, {ESTALE, 68},    {EIO, 57},     {EACCES, 70}, {EPERM, 70},
    {EROFS, 70},  {ETXTBSY, 70},   {EXDEV, 74},     {ENOTDIR, 76}, {ELOOP, 76},  {ENAMETOOLONG, 52},
    {EINVAL, 52}, {EILSEQ, 52},    {EMFILE, 67},    {ENFILE, 67},  {ENOMEM, 7},  {EBUSY, 75},
}};

constexpr std::array<std::pair<int, const char*>, 17> kTexts = {{
    {5, "プロシージャの呼び出し、または引数が不正です。"},
    {7, "メモリが不足しています。"},
    {52, "ファイル名が不正です。"},
    {53, "ファイルが見つかりません。"},
    {55, "ファイルは既に開かれています。"},
    {57, "デバイス I/O エラーです。"},
    {58, "既に同じ名前のファイルが存在します。"},
    {61, "ディスクの空き容量が不足しています。"},
    {67, "開いているファイルが多すぎます。"},
    {68, "デバイスが使用できません。"},
    {70, "書き込みが許可されていません。"},
    {71, "ディスクが準備されていません。"},
    {74, "別のドライブに名前を変更することはできません。"},
    {75, "パスまたはファイルへのアクセスエラーです。"},
    {76, "パスが見つかりません。"},
    {31036, "ファイルへの保存中にエラーが発生しました。"},
    {31037, "ファイルの読み込み中にエラーが発生しました。"},
}};

}  // namespace

int error_number_from_errno(int err) {
    for (const auto& [e, number] : kFromErrno)
        if (e == err) return number;
    // An errno that isn't listed counts as a path or file access error. 0 would end here too, so
    // call this only after a failure.
    return 75;
}

std::string standard_error_text(int number) {
    for (const auto& [n, text] : kTexts)
        if (n == number) return text;
    return "エラーが発生しました。（エラー番号 " + std::to_string(number) + "）";
}

}  // namespace kronabel
