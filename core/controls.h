#pragma once

#include <string>
#include <vector>

#include "drives.h"
#include "native_name.h"

namespace kronabel {

// The controls of the window model, as plain values.

struct TextBox {
    std::string text;
    bool visible = true;
    bool enabled = true;
    int max_length = 0;  // in characters; 0: no limit
};

struct Label {
    std::string caption;
};

struct Button {
    std::string caption;
};

struct OptionButton {
    bool value = false;
};

struct MenuItem {
    bool checked = false;
    bool enabled = true;
};

struct ComboBox {
    std::vector<std::string> items;
    std::string text;
};

struct ListBox {
    std::vector<NativePath> items;
    int list_index = -1;  // the selected position, -1 for none
};

// The hidden file list: a folder and a pattern.
struct FileListBox {
    NativePath path;
    std::string pattern;
};

struct DirListBox {
    NativePath path;
};

struct DriveListBox {
    Drive drive;
};

struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The window's place and size in twips. The centred place keeps its
// fractions, as single-precision arithmetic gives it.
struct WindowGeometry {
    float left = 0;
    float top = 0;
    int width = 0;
    int height = 0;
};

}  // namespace kronabel
