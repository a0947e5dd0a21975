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
// The confirmation's details: a summary line, every old → new pair, and
// the marks of the new names that would stop the run: the first says the
// run stops there, the later ones only why they would.
inline constexpr const char* kDetailsArrow = " → ";
inline constexpr const char* kDetailsFileTakenStops =
    "　（同じ名前のファイルがあるため、ここで止まります）";
inline constexpr const char* kDetailsFolderTakenStops =
    "　（同じ名前のフォルダがあるため、ここで止まります）";
inline constexpr const char* kDetailsRefusedStops =
    "　（この名前は付けられないため、ここで止まります）";
inline constexpr const char* kDetailsUnwritableStops =
    "　（このフォルダには書き込めないため、ここで止まります）";
inline constexpr const char* kDetailsFileTaken = "　（同じ名前のファイルがあります）";
inline constexpr const char* kDetailsFolderTaken = "　（同じ名前のフォルダがあります）";
inline constexpr const char* kDetailsRefused = "　（この名前は付けられません）";
// On a photo's line when a file of its shot (listed under it) would stop
// the run: the shot, and so the photo, does not move.
inline constexpr const char* kDetailsCompanionStops =
    "　（関連ファイルの名前が使えないため、ここで止まります）";
inline constexpr const char* kDetailsCompanion = "　（関連ファイルの名前が使えません）";
inline constexpr const char* kDetailsCountSuffix = " 個の名前を変えます。";
inline constexpr const char* kDetailsNoStop = "どの名前でも止まりません。";
inline constexpr const char* kDetailsStoppingSuffix = " 個の名前で止まります。";
inline constexpr const char* kDetailsFirstStopPrefix = "最初に止まるのは ";
inline constexpr const char* kDetailsFirstStopSuffix = " 行目です。";
inline constexpr const char* kDetailsUnwritablePrefix = "このフォルダには書き込めないため、";
inline constexpr const char* kDetailsUnwritableSuffix = " 行目で止まります。";
// The details window: its title, the question's button that opens it and
// the button that closes it.
inline constexpr const char* kDetailsTitle = "変換の詳細";
inline constexpr const char* kDetailsOpen = "詳細を表示...";
inline constexpr const char* kDetailsClose = "閉じる";
// After a failed rename's message, when the file could go back neither to
// its new nor to its old name.
inline constexpr const char* kSetAsidePrefix = "\r\n元の名前が使われていたため、ファイルは「";
inline constexpr const char* kSetAsideSuffix = "」という名前で残しました。";

// At start, for what an interrupted run left that cannot be proven its own.
inline constexpr const char* kRecoveryUnproven =
    "中断された名前の変更の跡がありますが、このプログラムが残したものと確かめられないため、"
    "そのままにしてあります。ファイルを確かめてください。";
inline constexpr const char* kRecoveryFolder = "\r\nフォルダ：";
inline constexpr const char* kRecoveryNames = "\r\n名前：";
inline constexpr const char* kRecoveryNameSeparator = "、";

inline constexpr const char* kTitle = "クロナ ベル";
inline constexpr const char* kWidthAuto = "桁数自動設定";
inline constexpr const char* kWidthLetters = "桁数３桁固定";
inline constexpr const char* kToLowerCase = "小文字";
inline constexpr const char* kPhotoOrderItem = "撮影日時順に並べる";
inline constexpr const char* kCompanionsItem = "関連ファイルも同じ名前にする";
// Before a companion's line in the details, under its photo's.
inline constexpr const char* kDetailsCompanionIndent = "　　";
inline constexpr const char* kToUpperCase = "大文字";
inline constexpr const char* kListCountPrefix = "読込ファイル数　";
inline constexpr const char* kSelectionCountPrefix = "選択ファイル数　";
inline constexpr const char* kCountSuffix = "　個";

inline constexpr const char* kHelpFile = "kronabel.hlp";

}  // namespace kronabel::text
