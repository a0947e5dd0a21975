#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control_id.h"
#include "controls.h"

namespace kronabel {

// The main window's variables and the control values its logic reads and
// writes. Counts and numbers are at least 32 bits wide, so that a folder of
// any size lists and numbers whole; nothing else depends on their width.
struct MainWindowState {
    // Variables.
    std::string base_name;
    std::string ext_pattern;
    std::vector<std::string> letters;
    int keta_len = 0;
    int keta_fix = 0;
    std::string start_no;
    std::string keta_label;
    int lower_case = 0;

    // Controls.
    TextBox Text1{"", false, true, 0};
    TextBox Text2{"", true, true, 8};
    TextBox Text3;
    TextBox Text4;
    TextBox Text5{"開始番号", true, true, 0};
    TextBox Text6{"", true, true, 5};
    ListBox List1;
    ListBox List2;
    Label Label1;
    Label Label2;
    Label Label3{"Label3"};
    Label Label5{"Label5"};
    Label Label8{"桁数自動設定"};
    ComboBox Combo1{{"*.TXT", "*.JPG", "*.JPEG", "*.WAV", "*.BMP", "*.PIC", "*.DAT"}, "Combo1"};
    Button Command1{"Command1"};
    OptionButton Option1;
    OptionButton Option2;
    FileListBox File1{{}, "*.DAT"};
    DirListBox Dir1;
    DriveListBox Drive1;
    Line Line1{1000, 0, 8000, 0};
    MenuItem modosu{false, false};  // enabled while there is a run to undo
    MenuItem set_dat;
    MenuItem keta_2;
    MenuItem keta_3;
    MenuItem keta_4;
    MenuItem keta_5;
    MenuItem keta_auto{true, true};
    MenuItem satsuei_jun;  // off until chosen; kept while the window is open
    MenuItem kanren;       // off until chosen; kept while the window is open
    WindowGeometry window;

    ControlId focus = ControlId::Text2;
};

}  // namespace kronabel
