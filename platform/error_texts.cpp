/*
 * Looks up the Japanese message of a run-time error number in a fixed table, and builds a generic
 * message for a number that the table lacks.
 */
#include <array>
#include <utility>

#include "error_numbers.h"

namespace kronabel {

namespace {

// The standard texts of the run-time errors, our own wording.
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

// The caller gets a string of its own, and it is never empty.
std::string standard_error_text(int number) {
    for (const auto& [n, text] : kTexts)
        if (n == number) return text;
    // 99, for example, gives エラーが発生しました。（エラー番号 99）.
    return "エラーが発生しました。（エラー番号 " + std::to_string(number) + "）";
}

}  // namespace kronabel
