/*
 * Defines the labels of the about and manual windows and the manual's longer texts. A label row
 * holds place, face and colours but no text, so a longer text may need a larger label. The
 * header's extern declarations make these constants visible to the front ends.
 */
#include "small_windows.h"

#include "faces.h"

namespace kronabel {

// clang-format off
const LabelLayout kAboutName    {"Label1",  240,  120, 2295,  735, kPGothic, 15.75, true,  true,  0x0000FF, -1,       false, false};
const LabelLayout kAboutVersion {"Label2", 2760,  600, 1095,  255, kPGothic,  9.75, true,  true,  0xFF0000, -1,       false, false};
const LabelLayout kAboutCredits {"Label4",  120,  960, 4095, 1335, kPGothic,  9.75, true,  false, -1,       0xFFFFC0, true,  true};

const LabelLayout kManualHeading {"Label1", 2280,  600, 4575,  495, kPGothic, 15.75, true,  true,  0x0000FF, -1, false, false};
const LabelLayout kManualIntro   {"Label2",  480, 1200, 6735,  975, kPGothic, 12,    false, false, 0x000000, -1, false, false};
const LabelLayout kManualHints   {"Label3",  480, 2160, 6615, 2295, kPGothic,  9.75, false, false, 0x0000FF, -1, false, false};
// A null face goes with 0 points: size and face both come from the window's default font.
const LabelLayout kManualWarning {"Label4", 1320, 4560, 4575,  495, nullptr,   0,    false, false, 0xFF0000, -1, false, false};
// clang-format on

const char* const kManualIntroText =
    "　　指定された拡張子を持つファイル名を、連続した番号または、\r\n"
    "　　連続したアルファベットを付けたファイル名に変更します。\r\n"
    "　　デジカメの写真整理には必項のツールです。";
// These eleven lines share a label 2295 twips high. At 9.75 points, or 195 twips, a line, they
// need at least 2145; a twelfth would need 2340 and no longer fit.
const char* const kManualHintsText =
    "【例えば】\r\n"
    "１）数字による連続番号　　　　　　 file001.jpeg file002.jpeg・・・・file999.jpeg \r\n"
    "２）アルファベットによる連続番号　fileaaa.txt fileaab.txt・・・・filezzz.txt\r\n"
    "　　・・・とこんな感じです。\r\n"
    "\r\n"
    "【操作方法は】\r\n"
    "・ファイル名は、８文字までを指定することが出来ます。\r\n"
    "・数字の連続番号の場合は、開始番号を指定することが出来ます。\r\n"
    "・連続番号の桁数は２から５桁までと、自動設定のいずれかを選択してください。\r\n"
    "・変更するファイルは、一括または個別に選択することも出来ます。\r\n"
    "・個別に選択または戻す場合は、直接ファイル名をマウスでクリックします。";
const char* const kManualWarningText =
    "このプログラムは、ファイル名を書き換えます。\r\n"
    "すべて使用者の責任の元にご利用ください。";

}  // namespace kronabel
