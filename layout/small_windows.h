#pragma once

// The about window and the quick manual window as laid out: places and
// sizes in twips, faces, colours and texts. Toolkit-free, so that every
// front end draws them from this one table.

namespace kronabel {

// A label of a small window, as laid out.
struct LabelLayout {
    const char* name;
    int left, top, width, height;  // twips
    const char* font;              // nullptr: the window's default font
    double points;
    bool bold, italic;
    int fore, back;  // #RRGGBB, or -1 for the default
    bool border, centred;
};

// A picture, a button or an outline of a small window: its place.
struct PlaceLayout {
    const char* name;
    int left, top, width, height;  // twips
};

// --- The about window `help_m`. help_m Load sets its outer size.
inline constexpr int kAboutOuterWidth = 4400;
inline constexpr int kAboutOuterHeight = 3255;
inline constexpr const char* kAboutTitle = "バージョン情報";
extern const LabelLayout kAboutName, kAboutVersion, kAboutCredits;
inline constexpr PlaceLayout kAboutPicture{"Image1", 360, 1200, 630, 630};
inline constexpr PlaceLayout kAboutButton{"Command1", 1680, 2400, 735, 375};
inline constexpr const char* kAboutButtonText = "Ｏ　Ｋ";
inline constexpr double kAboutButtonPoints = 12;  // bold, in ＭＳ Ｐゴシック
inline constexpr const char* kAboutNameText = "クロナ\r\n　　ベル";
// The credit texts of the about window.
inline constexpr const char* kRightsNotice = "(C) 2026 Kronabel";
inline constexpr const char* kMaker = "Kronabel Project";
inline constexpr const char* kWebAddress = "https://kronabel.example.org/";

// --- The quick manual window `howto_use`: its inner size is laid out, not
// set at load.
inline constexpr int kManualInnerWidth = 7335;
inline constexpr int kManualInnerHeight = 5325;
inline constexpr const char* kManualTitleAtCreation = "Form1";
inline constexpr const char* kManualTitle = "　簡易マニュアル";
extern const LabelLayout kManualHeading, kManualIntro, kManualHints, kManualWarning;
inline constexpr PlaceLayout kManualPicture{"Image1", 1080, 240, 825, 825};
inline constexpr PlaceLayout kManualButton{"Command1", 5640, 4680, 855, 375};
inline constexpr const char* kManualButtonText = "戻　る";
// The grey outline, 2 pixels wide, that frames the other controls.
inline constexpr PlaceLayout kManualShape{"Shape1", 120, 120, 7095, 5055};
inline constexpr int kManualShapeColour = 0x808080;
inline constexpr const char* kManualHeadingText = "クロナベル";
extern const char* const kManualIntroText;
extern const char* const kManualHintsText;
extern const char* const kManualWarningText;

}  // namespace kronabel
