#pragma once

namespace kronabel {

// The main window's controls and menu items, by their names. The window
// keeps the names its form gives its controls: a kind and a number
// (`Text2`, `Command4`), and romanised Japanese words for the menus and
// routines:
//   suu = number (numeric)      abc = letters (alphabetic)
//   keta = digits (a width)     kotei = fixed
//   tugi = next                 owari = end (quit)
//   disp = display              dat = data (settings)
//   satsuei = taking a photo    jun = order
enum class ControlId {
    maindisp,    // the main window itself
    Text1,       // progress line, shown over Label3 during a run: new name ←　old name
    Text2,       // base name of the new names (at most 8 characters)
    Text3,       // preview: the first new name of the coming run
    Text4,       // preview: the last new name of the coming run
    Text5,       // caption box "開始番号" over Text6
    Text6,       // start number of the numeric pattern (at most 5 digits)
    List1,       // candidate list: the folder's files that match the pattern
    List2,       // selection list: the files to rename, in renaming order
    Label1,      // count of List1: "読込ファイル数　N　個"
    Label2,      // count of List2: "選択ファイル数　N　個"
    Label3,      // the folder being listed
    Label4,      // the arrow "↓" between the two previews
    Label5,      // the program's title
    Label6,      // caption "ファイル名" over Text2
    Label8,      // the width setting in words ("桁数自動設定", …)
    Combo1,      // pattern box: the 16 extension patterns
    Command1,    // case toggle of the patterns: "小文字" / "大文字"
    Command2,    // "→": every name of List1 to the end of List2
    Command3,    // "←": every name of List2 back to List1
    Command4,    // start button "変　換　開　始"
    Option1,     // numeric pattern (***001～)
    Option2,     // alphabetic pattern (***AAA～)
    File1,       // hidden file list: a folder and a pattern, the matching names
    Dir1,        // folder list of the current drive
    Drive1,      // drive list
    Line1,       // the rule under the menu bar
    Frame1,      // group box "連番パターン選択" around Option1 and Option2
    modosu,      // ファイル > 元に戻す: undo the last run (modosu = put back)
    owari,       // ファイル > 終了: quit
    set_dat,     // the 設定 menu: the number width
    keta_kotei,  // 設定 > 桁数固定: the submenu of fixed widths
    keta_2,      // fixed width of 2 digits … keta_5: of 5 digits
    keta_3,
    keta_4,
    keta_5,
    keta_auto,    // 設定 > 桁数自動: one digit more than the last number needs
    satsuei_jun,  // 設定 > 撮影日時順に並べる: List1 in the order the photos were taken
    kanren,  // 設定 > 関連ファイルも同じ名前にする: a shot's other files renamed with it
    how_to,    // ヘルプ > 簡易マニュアル: the quick manual window
    howtouse,  // ヘルプ > 使い方: the help file
    version,   // ヘルプ > バージョン情報: the about window
};

}  // namespace kronabel
