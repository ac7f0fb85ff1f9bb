// A page of the glyph preview as a one-bit picture: a 16 x 16 grid of cells, one-dot black
// lines between them, and in each cell the glyph's own bits, exactly as they go to the printer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/mono_image.h"

namespace fonts {

// The grid of a cell size: 16 x cellWidth + 17 dots wide and 16 x cellHeight + 17 high (a 16 x
// 16 cell gives 273 x 273). Cell i (0 to 255) is column i % 16 of row i / 16; its drawing area
// starts one dot inside its lines.
images::MonoImage DrawPreviewGrid(int cellWidth, int cellHeight);

// The page with the glyphs of a glyph block: glyphs holds `widths.size()` glyphs one after the
// other, glyph k being widths[k] dots wide and cellHeight rows high in packed rows; each is
// drawn into cell k from its top-left corner, cut at the cell's edges. FontError when the
// glyphs are fewer bytes than the widths say or there are more than 256.
images::MonoImage DrawPreviewPage(std::span<const uint8_t> glyphs, std::span<const int> widths, int cellWidth, int cellHeight);

}  // namespace fonts
