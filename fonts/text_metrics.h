// How a cell height in dots becomes a font size and the ascent and descent of a face, the way
// the desktop's text metrics do it: the whole height goes to the Windows ascent and descent of
// the face, not to its em square.
#pragma once

namespace fonts {

// A face's vertical extent in font units: the OS/2 table's usWinAscent and usWinDescent, or the
// face's ascender and descender (positive downwards) when it has no OS/2 table.
struct FaceExtent {
    int unitsPerEm = 0;
    int ascent = 0;
    int descent = 0;
};

// The face at one size, in whole dots.
struct TextMetrics {
    int ppem = 0;     // pixels per em, set whole on the face
    int ascent = 0;   // baseline to the top of the cell
    int descent = 0;  // baseline to the bottom of the cell
    int height = 0;   // ascent + descent
};

// The metrics of a face for a cell height of pixelHeight dots: ppem = round(unitsPerEm ×
// pixelHeight / units), where units = ascent + descent, less 1 when units × ppem / unitsPerEm
// (rounded) would exceed the height; ascent and descent are the face's, scaled to that ppem as
// the desktop scales them: MulFix(units, MulDiv(ppem, 65536, unitsPerEm)). The height is
// therefore as a rule the request or one less, and never more: should it ever pass the request,
// the descent gives way. DejaVu Sans at 16 dots: ppem 14, ascent 13, descent 3; D050000L (750
// and 250 of 1000 units) at 10 dots: ppem 10, ascent 7, descent 2, where rounding 7.5 and 2.5
// on their own would make 11. ppem is at least 1. A face whose extent is empty is measured by
// its em square.
TextMetrics ScaleToCellHeight(const FaceExtent &extent, int pixelHeight);

// value × scale / 65536 (scale a 16.16 fixed-point factor) rounded to the nearest whole
// number, halves away from zero: how the desktop scales font units.
int MulFix(long long value, long long scale);

// value × numerator / denominator rounded to the nearest whole number, halves away from zero;
// denominator > 0.
int ScaleRounded(long long value, long long numerator, long long denominator);

}  // namespace fonts
