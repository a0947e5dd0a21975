/*
 * Holds the main window as data: one row per control with its place, text, face, colours and tab
 * index, and a second table of spoken names for controls such as the lists and the arrow buttons.
 * Row order is stacking order and is independent of the tab index: Text2 has tab index 0 but
 * stands in the ninth row. Text1 must stay before Label3, whose whole area it covers, and the two
 * options before Frame1, which surrounds them. Their places still count from the window's inner
 * area, not from the frame. The header's extern declarations give these const arrays external
 * linkage, so it must stay included.
 */
#include "main_layout.h"

#include "faces.h"

namespace kronabel {

namespace {
// At 96 DPI 15 twips make one pixel, so a top of 2520 is pixel 168, while List1's left of 2950
// falls between pixels 196 and 197. When a row is removed from a table, lower the array's count
// too: the compiler would otherwise accept it and leave a zero-filled row at the end.
constexpr const char* PG = kPGothic;
// Used for the two file lists alone, where a fixed-pitch face lets the names line up.
constexpr const char* G = kGothic;
// Used for the captions above the file name box, the start number box and the two lists.
constexpr const char* M = kMincho;
// Being negative, this mark can't collide with a real colour, so 0x000000 in the Drive1 row is a
// definite black. Real colours are #RRGGBB, which makes 0x0000FF blue; a front end that takes the
// bytes in the opposite order would show red.
constexpr int D = kDefault;
using C = ControlId;
using K = Kind;
}  // namespace

// clang-format off
const std::array<ControlLayout, 26> kMainLayout = {{
    {C::Command1, "Command1", K::Button,     "Command1",                 9000,  240,  975,  375, PG,  9.75, false, false, D,        0xFFFF80, 25},
    {C::Text6,    "Text6",    K::TextBox,    "",                          120, 2520, 2655,  375, PG, 12,    true,  false, D,        D,         1},
    {C::Text5,    "Text5",    K::CaptionBox, "開始番号",                  360, 2220, 1815,  315, M,  11.25, true,  false, 0x0000FF, kButtonFace, 23},
    {C::Option1,  "Option1",  K::Option,     "数　 字 （***001～)",        240,  480, 2295,  375, PG,  9.75, true,  false, 0x0000FF, D,         2},
    {C::Combo1,   "Combo1",   K::Combo,      "Combo1",                   7800,  720, 2295,  315, PG,  9.75, false, false, 0xFF0000, D,        20},
    {C::Text4,    "Text4",    K::TextBox,    "",                          120, 3840, 2655,  375, PG, 12,    true,  false, D,        D,        18},
    {C::Text3,    "Text3",    K::TextBox,    "",                          120, 3240, 2655,  375, PG, 12,    true,  false, D,        D,        17},
    {C::Option2,  "Option2",  K::Option,     "英　 字 (***AAA～）",        240,  840, 2295,  420, PG,  9.75, true,  false, 0x0000FF, D,         3},
    {C::Text2,    "Text2",    K::TextBox,    "",                          120, 1800, 2655,  375, PG, 12,    true,  false, D,        0xFFFFFF,  0},
    {C::Command4, "Command4", K::Button,     "変　換　開　始",            240, 4320, 2415,  495, PG, 12,    true,  false, D,        0xFFFF80, 15},
    {C::Command3, "Command3", K::Button,     "←",                        5040, 3000,  550,  400, PG,  9.75, true,  false, D,        0xC0FFFF, 14},
    {C::List2,    "List2",    K::List,       "",                         5640, 1200, 2055, 2985, G,   9.75, false, false, D,        0xFFFFFF, 12},
    {C::Command2, "Command2", K::Button,     "→",                        5040, 2040,  550,  400, PG,  9.75, true,  false, D,        0xFFFFC0, 10},
    {C::List1,    "List1",    K::List,       "",                         2950, 1200, 2055, 2985, G,   9.75, false, false, D,        0xFFFFFF,  9},
    {C::Dir1,     "Dir1",     K::FolderList, "",                         7800, 1380, 2295, 2790, PG,  9.75, false, false, D,        D,         6},
    {C::Drive1,   "Drive1",   K::DriveList,  "",                         7800, 1080, 2295,  315, PG,  9.75, false, false, 0x000000, 0xFFFFFF,  4},
    {C::Frame1,   "Frame1",   K::Group,      "連番パターン選択",          120,  240, 2535, 1095, PG,  9.75, true,  false, 0x0000FF, D,        16},
    {C::Text1,    "Text1",    K::MultiLine,  "",                         5160, 4440, 4335,  285, PG,  9,    true,  false, D,        D,         5},
    {C::Label8,   "Label8",   K::Label,      "桁数自動設定",             3120, 4440, 1815,  255, PG, 11.25, true,  false, 0xFF0000, 0x80FFFF, 24},
    {C::Label4,   "Label4",   K::Label,      "↓",                        1200, 3600,  375,  255, PG, 12,    true,  false, 0x0000FF, D,        19},
    {C::Line1,    "Line1",    K::Line,       "",                         1000,    0, 7000,    0, nullptr, 0, false, false, D,       D,        -1},
    {C::Label3,   "Label3",   K::Label,      "Label3",                   5160, 4440,  495,  180, PG,  9,    false, true,  0x0000FF, D,        13},
    {C::Label6,   "Label6",   K::Label,      "ファイル名",                360, 1560, 1935,  195, M,  11.25, true,  false, 0x0000FF, D,        22},
    {C::Label5,   "Label5",   K::Label,      "Label5",                   3000,  120, 4095,  375, PG, 15.75, true,  true,  0xFF00FF, D,        21},
    {C::Label2,   "Label2",   K::Label,      "",                         5760,  720, 1815,  375, M,   9.75, true,  false, 0x0000FF, D,        11},
    {C::Label1,   "Label1",   K::Label,      "",                         3120,  720, 1815,  375, M,   9.75, true,  false, 0x0000FF, D,         8},
}};
// clang-format on

const std::array<AccessibleName, 13> kAccessibleNames = {{
    {C::Text1, "進行状況"},
    {C::Text2, "ファイル名"},
    {C::Text3, "最初の新しいファイル名"},
    {C::Text4, "最後の新しいファイル名"},
    {C::Text5, "開始番号の見出し"},
    {C::Text6, "開始番号"},
    {C::List1, "読込ファイル"},
    {C::List2, "選択ファイル"},
    {C::Command2, "すべてを選択へ移す"},
    {C::Command3, "すべてを読込へ戻す"},
    {C::Combo1, "拡張子パターン"},
    {C::Drive1, "ドライブ"},
    {C::Dir1, "フォルダ"},
}};

}  // namespace kronabel
