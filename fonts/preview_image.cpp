/*
 * Renders a glyph preview page as a one-bit image. DrawPreviewGrid draws the empty 16 x 16 grid,
 * and DrawPreviewPage draws each glyph of a packed block onto it, walking the block with a running
 * byte offset.
 */
#include "fonts/preview_image.h"

#include <algorithm>
#include <string>

#include "fonts/cell_bitmap.h"
#include "fonts/font_error.h"
#include "fonts/preview_pages.h"

namespace fonts {
namespace {

constexpr int kGridCells = 16;

}  // namespace

images::MonoImage DrawPreviewGrid(int cellWidth, int cellHeight) {
    if (cellWidth < 1 || cellHeight < 1)
        throw FontError("a preview cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                        " dots holds nothing");
    // There are sixteen cells and seventeen lines per axis, so 8-dot cells give 16 × 8 + 17 = 145
    // dots.
    images::MonoImage image = images::MonoImage::blank(kGridCells * cellWidth + kGridCells + 1, kGridCells * cellHeight + kGridCells + 1);
    for (int line = 0; line <= kGridCells; ++line) {
        const int y = line * (cellHeight + 1);
        const int x = line * (cellWidth + 1);
        for (int i = 0; i < image.width; ++i) image.setInk(i, y);
        for (int i = 0; i < image.height; ++i) image.setInk(x, i);
    }
    return image;
}

images::MonoImage DrawPreviewPage(std::span<const uint8_t> glyphs, std::span<const int> widths, int cellWidth, int cellHeight) {
    if (widths.size() > std::size_t(kPageCells))
        throw FontError("a preview page shows at most 256 glyphs, not " + std::to_string(widths.size()));
    images::MonoImage image = DrawPreviewGrid(cellWidth, cellHeight);
    std::size_t offset = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const int width = std::max(0, widths[k]);
        const std::size_t rowBytes = images::PackedRowBytes(width);
        if (offset + rowBytes * std::size_t(cellHeight) > glyphs.size())
            throw FontError("the glyph block ends inside glyph " + std::to_string(k) + " of the page");
        // The +1 skips the grid line before the cell: glyph 17 in 8 x 8 cells starts at column and
        // row 1 × 9 + 1 = 10.
        const int left = int(k % kGridCells) * (cellWidth + 1) + 1;
        const int top = int(k / kGridCells) * (cellHeight + 1) + 1;
        for (int y = 0; y < cellHeight; ++y)
            images::InkPackedRow(image.row(top + y), image.width, left, glyphs.data() + offset + std::size_t(y) * rowBytes, std::min(width, cellWidth));
        offset += rowBytes * std::size_t(cellHeight);
    }
    return image;
}

}  // namespace fonts
