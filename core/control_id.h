#pragma once

namespace kronabel {

// The main window's controls and menu items, by their names.
enum class ControlId {
    maindisp,
    Text1,
    Text2,
    Text3,
    Text4,
    Text5,
    Text6,
    List1,
    List2,
    Label1,
    Label2,
    Label3,
    Label4,
    Label5,
    Label6,
    Label8,
    Combo1,
    Command1,
    Command2,
    Command3,
    Command4,
    Option1,
    Option2,
    File1,
    Dir1,
    Drive1,
    Line1,
    Frame1,
    owari,
    set_dat,
    keta_kotei,
    keta_2,
    keta_3,
    keta_4,
    keta_5,
    keta_auto,
    how_to,
    howtouse,
    version,
};

}  // namespace kronabel
