// After a font's glyphs are drawn: how many the cell cut and how many characters the face lacks,
// with a size of the size list or a cell that would hold the cut glyphs. The generation dialog
// shows it under its pages; font-make says it on standard error.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "fonts/glyph_block.h"
#include "glyphmill/dialogs/fonts/font_generation_model.h"

namespace glyphmill {

struct FitAdvice {
    std::size_t cut = 0;      // glyphs whose ink the cell cut
    std::size_t missing = 0;  // characters the face lacks, drawn as its empty box
    std::optional<std::string> size;      // the nearest entry of the size list that holds them
    std::optional<fonts::CellSize> cell;  // a cell that holds them at the chosen size
    int cellWidth = 0, cellHeight = 0;    // the cell they were drawn in
    bool fits() const { return cut == 0 && missing == 0; }
};

// Tries the other sizes of the list, nearest first, on the cut characters and then on all; a cell is
// offered when the ink runs out only at the right or the bottom (the cell's top row is always
// the face's ascent) and the cell stays within 200 dots. A smaller size that cannot be opened
// leaves the size out.
FitAdvice AdviseFit(const fonts::GlyphFit &fit, const PreparedFont &prepared);

// The advice in words: "3 glyphs are cut by the 16 x 16 cell: a size of 10 points or a cell of 16 x 18
// holds them. 1 character is not in the face and shows as its empty box: choose a face that has
// it." Empty when everything fits.
std::string DescribeFit(const FitAdvice &advice);

}  // namespace glyphmill
