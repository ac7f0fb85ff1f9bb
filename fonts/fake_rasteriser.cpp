/*
 * Gives tests a fake face whose metrics are fixed at construction. Each character advances by its
 * setAdvance value or the default. draw clears the cell, writes the inks pattern into it with
 * clipping at the right and bottom, and reports how far the ink runs past the cell. A counter and
 * an optional hook let tests watch the order of draws.
 */
#include "fonts/fake_rasteriser.h"

#include <algorithm>

namespace fonts {

FakeRasteriser::FakeRasteriser(int ascent, int descent, int defaultAdvance)
    : defaultAdvance_(defaultAdvance) {
    metrics_.ascent = ascent;
    metrics_.descent = descent;
    metrics_.height = ascent + descent;
    // ppem equals the cell height, e.g. ascent 12 and descent 4 give height 16 and ppem 16.
    metrics_.ppem = metrics_.height;
}

int FakeRasteriser::advance(char32_t character) {
    const auto found = advances_.find(character);
    return found == advances_.end() ? defaultAdvance_ : found->second;
}

bool FakeRasteriser::inks(char32_t character, int x, int y) const {
    const auto found = advances_.find(character);
    const int width = found == advances_.end() ? defaultAdvance_ : found->second;
    return x >= 0 && y >= 0 && x < width && y < metrics_.height &&
           (static_cast<unsigned long>(x + 2 * y) + character) % 5 == 0;
}

DrawnGlyph FakeRasteriser::draw(char32_t character, CellBitmap &cell) {
    // The hook sees the count before it goes up, so the first call gets 0.
    if (onDraw_) onDraw_(drawn_);
    ++drawn_;
    cell.clear();
    DrawnGlyph drawn;
    drawn.missing = missing_.contains(character);
    // The glyph's box starts at the cell's top-left corner: only its right and bottom can be cut.
    for (int y = 0; y < metrics_.height; ++y) {
        for (int x = 0; x < advance(character); ++x) {
            if (!inks(character, x, y)) continue;
            if (x < cell.width() && y < cell.height()) cell.setInk(x, y);
            // Measures the furthest inked dot past each edge: ink at x = 18 in a 16-wide cell
            // gives beyondRight 3, while dots inside give values of 0 or less and leave the
            // maximum unchanged.
            drawn.beyondRight = std::max(drawn.beyondRight, x + 1 - cell.width());
            drawn.beyondBottom = std::max(drawn.beyondBottom, y + 1 - cell.height());
        }
    }
    return drawn;
}

}  // namespace fonts
