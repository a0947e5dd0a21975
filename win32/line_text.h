#pragma once

#include <windows.h>

#include <string>

namespace kronabel {

// Draws `text` on one line in `r` of `dc` in its selected font and text
// colour, from the left, in the middle of the rectangle's height and cut
// at its edges, with no prefix characters. An underscore the font's
// rasterizer leaves without a pixel (a stroke thinner than a pixel between
// pixel centres, as some faces give at some sizes) is drawn as the box of
// its outline, so that a name shows each of its characters.
void draw_line_text(HDC dc, const RECT& r, const std::wstring& text);

}  // namespace kronabel
