#pragma once

namespace kronabel::text {

// Every text the main window logic shows or writes.
inline constexpr const char* kAlreadyRunning = "クロナベルは、すでに起動されています。";
inline constexpr const char* kAlreadyRunningTitle = "kronabel";
inline constexpr const char* kNoInstanceLock =
    "クロナベルがすでに起動されているかどうかを確かめられないため、起動できません。";
inline constexpr const char* kRefusedInName = "  はファイル名としては使えません ";
inline constexpr const char* kDigitsOnly = "半角の数字を入力してください";
inline constexpr const char* kUnknownError = "原因不明のエラーが発生しました";
inline constexpr const char* kNoFileSelected = "ファイルが選択されていません。";
inline constexpr const char* kTooFewDigits = "桁数が足りません";
inline constexpr const char* kConfirmStart = "変換を開始しても良いですか ?";
inline constexpr const char* kConfirmStartTitle = "変換開始確認";
inline constexpr const char* kRunFinished = "変換が終了しました。";
inline constexpr const char* kRunFinishedTitle = "変換終了";
inline constexpr const char* kTooManyFiles =
    "ファイル数が多すぎます．\r\n17500以下にしてください．";
inline constexpr const char* kProgressArrow = " ←　";
inline constexpr const char* kConfirmUndo = "変換を元に戻しますか ?";
inline constexpr const char* kUndoItem = "元に戻す";
// The confirmation's details: every old → new pair, and the marks of the
// new names that would stop the run.
inline constexpr const char* kDetailsArrow = " → ";
inline constexpr const char* kDetailsTaken = "　（同じ名前のファイルがあるため、ここで止まります）";
inline constexpr const char* kDetailsRefused = "　（この名前は付けられないため、ここで止まります）";
// After a failed rename's message, when the file could go back neither to
// its new nor to its old name.
inline constexpr const char* kSetAsidePrefix = "\r\n元の名前が使われていたため、ファイルは「";
inline constexpr const char* kSetAsideSuffix = "」という名前で残しました。";

inline constexpr const char* kTitle = "クロナ ベル";
inline constexpr const char* kWidthAuto = "桁数自動設定";
inline constexpr const char* kWidthLetters = "桁数３桁固定";
inline constexpr const char* kToLowerCase = "小文字";
inline constexpr const char* kToUpperCase = "大文字";
inline constexpr const char* kListCountPrefix = "読込ファイル数　";
inline constexpr const char* kSelectionCountPrefix = "選択ファイル数　";
inline constexpr const char* kCountSuffix = "　個";

inline constexpr const char* kHelpFile = "kronabel.hlp";

}  // namespace kronabel::text
