#pragma once

#include <array>

#include "core/control_id.h"

namespace kronabel {

enum class Kind {
    Button,
    TextBox,
    CaptionBox,  // a borderless text box used as a caption
    Option,
    Combo,
    List,
    FolderList,
    DriveList,
    Group,
    MultiLine,
    Label,
    Line,
};

inline constexpr int kDefault = -1;     // the toolkit's colour
inline constexpr int kButtonFace = -2;  // the system's button-face colour

struct ControlLayout {
    ControlId id;
    const char* name;
    Kind kind;
    const char* text;              // at creation
    int left, top, width, height;  // twips, in the inner area
    const char* font;              // nullptr: the window's default font
    double points;
    bool bold, italic;
    int fore, back;  // #RRGGBB or kDefault / kButtonFace
    int tab;         // tab index, or -1 for none
};

// The main window's controls from front to back: where two overlap, the
// earlier one is drawn over the later one.
extern const std::array<ControlLayout, 26> kMainLayout;

// What a screen reader announces for a control that shows no caption of
// its own: the caption the user sees beside it, or a plain name.
struct AccessibleName {
    ControlId id;
    const char* name;
};
extern const std::array<AccessibleName, 13> kAccessibleNames;

// The inner area below the menu bar: the outer size 10370 x 5680 less a
// standard fixed-border window's frame (3 px each side), title bar and
// menu bar (19 px each) at 96 DPI.
inline constexpr int kInnerWidthPx = 685;
inline constexpr int kInnerHeightPx = 335;

}  // namespace kronabel
