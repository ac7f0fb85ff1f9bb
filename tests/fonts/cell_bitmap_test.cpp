// Glyph cells: rows laid in from packed glyph bitmaps at any offset, cut at the cell's edges,
// with the bits beyond the width left clear, compared dot by dot with the plain reading.
#include "fonts/cell_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fonts {
namespace {

// A source row with an irregular pattern, so that every shift shows.
std::vector<std::uint8_t> SourceRow(int count) {
    std::vector<std::uint8_t> row((static_cast<std::size_t>(count) + 7) / 8);
    for (int c = 0; c < count; ++c) {
        if ((c * 7 + c / 3) % 3 != 1) row[static_cast<std::size_t>(c) / 8] |= static_cast<std::uint8_t>(0x80u >> (c % 8));
    }
    return row;
}

bool SourceInk(const std::vector<std::uint8_t> &row, int c) {
    return (row[static_cast<std::size_t>(c) / 8] & (0x80u >> (c % 8))) != 0;
}

TEST(CellBitmap, InkRowLaysTheSourceInAtAnyOffsetAndCutsItAtTheEdges) {
    struct Case {
        int width, x, count;
    };
    const Case cases[] = {
        {24, 0, 24}, {24, 3, 17},  {24, 8, 9},   {24, 13, 20},  // inside, spilling over the right edge
        {9, 0, 9},   {9, 1, 16},   {1, 0, 8},    {7, 5, 3},     // narrow cells cut within a byte
        {24, -1, 3}, {24, -2, 11}, {24, -9, 20}, {16, -8, 8},   // left of the cell
        {24, 24, 8}, {24, 30, 8},  {24, -20, 8}, {0, -3, 8},    // wholly outside; an empty cell
        {33, 0, 40},
    };
    for (const Case c : cases) {
        const std::vector<std::uint8_t> source = SourceRow(c.count);
        CellBitmap cell;
        cell.reset(c.width, 3);
        cell.inkRow(1, c.x, source.data(), c.count);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int column = x - c.x;
                const bool expected = y == 1 && column >= 0 && column < c.count && SourceInk(source, column);
                ASSERT_EQ(cell.ink(x, y), expected) << c.width << "/" << c.x << "/" << c.count << " at " << x << "," << y;
            }
        }
        // The packed rows carry nothing beyond the width.
        const auto rows = cell.packedRows();
        const std::size_t rowBytes = cell.rowBytes();
        ASSERT_EQ(rows.size(), rowBytes * 3);
        const unsigned padding = c.width % 8 ? 0xFFu >> (c.width % 8) : 0u;
        const unsigned lastByte = rowBytes > 0 ? rows[2 * rowBytes - 1] : 0u;
        EXPECT_EQ(lastByte & padding, 0u) << c.width << "/" << c.x;
    }
}

TEST(CellBitmap, InkRowAddsToInkAlreadyThereAndIgnoresRowsOutsideTheCell) {
    CellBitmap cell;
    cell.reset(16, 2);
    cell.setInk(0, 0);
    const std::uint8_t source[] = {0x01};
    cell.inkRow(0, 8, source, 8);
    cell.inkRow(-1, 0, source, 8);
    cell.inkRow(2, 0, source, 8);
    const std::vector<std::uint8_t> expected{0x80, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(cell.packedRows().begin(), cell.packedRows().end()), expected);
}

TEST(CellBitmap, FillRowsInksWholeAndPartBytesUpToTheRightEdge) {
    struct Case {
        int width, top, rows, right;
        std::vector<std::uint8_t> packed;
    };
    const Case cases[] = {
        {12, 1, 1, 12, {0x00, 0x00, 0xFF, 0xF0, 0x00, 0x00}},
        {12, 0, 3, 9, {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80}},
        {12, -1, 2, 40, {0xFF, 0xF0, 0x00, 0x00, 0x00, 0x00}},  // cut at the cell's top and width
        {12, 2, 5, 3, {0x00, 0x00, 0x00, 0x00, 0xE0, 0x00}},   // cut at its bottom
        {12, 0, 3, 0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case &c : cases) {
        CellBitmap cell;
        cell.reset(c.width, 3);
        cell.fillRows(c.top, c.rows, c.right);
        EXPECT_EQ(std::vector<std::uint8_t>(cell.packedRows().begin(), cell.packedRows().end()), c.packed)
            << c.top << "/" << c.rows << "/" << c.right;
    }
}

TEST(CellBitmap, ResetClearsAndResizesWhatAnEarlierGlyphLeft) {
    CellBitmap cell;
    cell.reset(8, 2);
    cell.fillRows(0, 2, 8);
    cell.reset(12, 1);
    EXPECT_EQ(cell.rowBytes(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(cell.packedRows().begin(), cell.packedRows().end()),
              (std::vector<std::uint8_t>{0x00, 0x00}));
    cell.setInk(11, 0);
    cell.clear();
    EXPECT_FALSE(cell.ink(11, 0));
}

}  // namespace
}  // namespace fonts
