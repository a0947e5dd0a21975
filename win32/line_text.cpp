/*
 * Prints the string with ExtTextOutW, then fills in underscores that came out blank. The font is
 * asked about its underscore once per call, and only if the string holds one; the box it gives is
 * then painted at each underscore's place.
 */
#include "line_text.h"

#include <algorithm>

namespace kronabel {

namespace {

// The box of the underscore's outline, relative to its pen position on
// the baseline, where the font draws it without a pixel; an empty box
// where the font draws it.
RECT dropped_underscore(HDC dc) {
    GLYPHMETRICS metrics{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // With no buffer the call returns the bytes the bitmap would take, so 0 means that no pixel is
    // set.
    const DWORD drawn = GetGlyphOutlineW(dc, L'_', GGO_BITMAP, &metrics, 0, nullptr, &identity);
    if (drawn == GDI_ERROR || drawn > 0 || metrics.gmBlackBoxX <= 1) return {};
    // The glyph's origin counts upwards from the baseline and the rectangle downwards: an origin
    // of -2 gives a top of 2.
    const int top = -metrics.gmptGlyphOrigin.y;
    return RECT{metrics.gmptGlyphOrigin.x, top,
                metrics.gmptGlyphOrigin.x + static_cast<LONG>(metrics.gmBlackBoxX),
                top + std::max<LONG>(1, static_cast<LONG>(metrics.gmBlackBoxY))};
}

}  // namespace

void draw_line_text(HDC dc, const RECT& r, const std::wstring& text) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int top = static_cast<int>(r.top + (r.bottom - r.top - metrics.tmHeight) / 2);
    const int length = static_cast<int>(text.size());
    ExtTextOutW(dc, r.left, top, ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(length), nullptr);
    if (text.find(L'_') == std::wstring::npos) return;
    const RECT box = dropped_underscore(dc);
    if (box.right <= box.left) return;
    const HBRUSH ink = CreateSolidBrush(GetTextColor(dc));
    const int baseline = top + static_cast<int>(metrics.tmAscent);
    for (int i = 0; i < length; ++i) {
        if (text[static_cast<std::size_t>(i)] != L'_') continue;
        SIZE before{};
        // The width of the i characters before is the pen position; for "a_b" that is the width of
        // "a".
        GetTextExtentPoint32W(dc, text.c_str(), i, &before);
        RECT line{r.left + before.cx + box.left, baseline + box.top, r.left + before.cx + box.right,
                  baseline + box.bottom};
        IntersectRect(&line, &line, &r);
        FillRect(dc, &line, ink);
    }
    DeleteObject(ink);
}

}  // namespace kronabel
