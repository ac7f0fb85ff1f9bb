// The glyph rasteriser: one face at one size, measured and drawn character by character into
// one-bit cells. FreeTypeRasteriser (fonts/freetype_rasteriser.h) draws installed fonts;
// FakeRasteriser (fonts/fake_rasteriser.h) draws a known pattern for tests.
#pragma once

#include "fonts/cell_bitmap.h"
#include "fonts/text_metrics.h"

namespace fonts {

// How a character came out in its cell: whether the face lacks it, and how many dots of its
// ink fell beyond each edge of the cell and were cut off (0 when none).
struct DrawnGlyph {
    bool missing = false;  // the face has no glyph for it: its missing-character glyph was drawn
    int beyondLeft = 0, beyondTop = 0, beyondRight = 0, beyondBottom = 0;

    bool cut() const { return beyondLeft > 0 || beyondTop > 0 || beyondRight > 0 || beyondBottom > 0; }
};

// Implementations hold the face for one run (a measurement and a rendering of a character set).
// One rasteriser must not be used by two threads at once; separate rasterisers share nothing and
// may run on separate threads. Not copyable.
class GlyphRasteriser {
public:
    GlyphRasteriser() = default;
    GlyphRasteriser(const GlyphRasteriser &) = delete;
    GlyphRasteriser &operator=(const GlyphRasteriser &) = delete;
    virtual ~GlyphRasteriser() = default;

    // The face's size, ascent, descent and height in dots. Never fails.
    virtual TextMetrics metrics() const = 0;

    // The advance width of the character in whole dots, rounded up, as the face states it: 0 for
    // a combining mark, and in principle less. A character the face lacks has the advance of the
    // face's missing-character glyph. Throws FontError when the face cannot load the glyph.
    virtual int advance(char32_t character) = 0;

    // Clears the cell, then draws the character in it as the face draws it: its origin on the
    // baseline at the cell's left edge, the cell's top row at the ascent above the baseline,
    // everything outside the cell cut off. A character the face lacks is drawn as the face's
    // missing-character glyph, never left out. Underline and strikeout, when chosen, run from the
    // left edge to the advance. Throws FontError when the face cannot load the glyph; the cell's
    // content is then unspecified. Says whether the face lacks the character and how far its
    // ink reached beyond the cell.
    virtual DrawnGlyph draw(char32_t character, CellBitmap &cell) = 0;
};

}  // namespace fonts
