// Preview page pictures: the grid of the dialog, and each glyph's own bits in its cell.
#include "fonts/preview_image.h"

#include <gtest/gtest.h>

#include "fonts/font_error.h"

namespace fonts {
namespace {

TEST(PreviewImage, SixteenBySixteenCellsMakeA273DotGrid) {
    const images::MonoImage grid = DrawPreviewGrid(16, 16);
    EXPECT_EQ(grid.width, 273);
    EXPECT_EQ(grid.height, 273);
    // Lines every 17 dots each way, nothing else.
    for (int x = 0; x < grid.width; ++x)
        for (int y = 0; y < grid.height; ++y) ASSERT_EQ(grid.ink(x, y), x % 17 == 0 || y % 17 == 0) << x << "," << y;
    const images::MonoImage wide = DrawPreviewGrid(9, 24);
    EXPECT_EQ(wide.width, 16 * 9 + 17);
    EXPECT_EQ(wide.height, 16 * 24 + 17);
    EXPECT_THROW(DrawPreviewGrid(0, 16), FontError);
}

TEST(PreviewImage, GlyphBitsLandInTheirCellOneDotInsideTheLines) {
    // Glyph 0: a 9 x 2 cell with its first and ninth dots of row 0 and its second dot of row 1 inked;
    // glyph 17 (row 1, column 1 of the grid): only its top-left dot.
    std::vector<uint8_t> glyphs(18 * 2 * 2, 0);
    glyphs[0] = 0x80;
    glyphs[1] = 0x80;
    glyphs[2] = 0x40;
    glyphs[17 * 4] = 0x80;
    const std::vector<int> widths(18, 9);
    const images::MonoImage page = DrawPreviewPage(glyphs, widths, 9, 2);
    EXPECT_TRUE(page.ink(1, 1));
    EXPECT_TRUE(page.ink(9, 1));
    EXPECT_TRUE(page.ink(2, 2));
    EXPECT_FALSE(page.ink(2, 1));
    EXPECT_TRUE(page.ink(11, 4));  // cell (1, 1) starts at (10 + 1, 3 + 1)
    EXPECT_FALSE(page.ink(12, 4));
}

TEST(PreviewImage, ProportionalGlyphsFollowEachOtherAndAreCutAtTheCell) {
    // Widths 3 and 12 in a cell 8 wide: one byte and two bytes a row.
    std::vector<uint8_t> glyphs{0xE0, 0xFF, 0xF0};
    const std::vector<int> widths{3, 12};
    const images::MonoImage page = DrawPreviewPage(glyphs, widths, 8, 1);
    for (int x = 1; x <= 3; ++x) EXPECT_TRUE(page.ink(x, 1));
    EXPECT_FALSE(page.ink(4, 1));
    for (int x = 10; x < 18; ++x) EXPECT_TRUE(page.ink(x, 1)) << x;
    EXPECT_TRUE(page.ink(18, 1)) << "the grid line after the second cell";
    EXPECT_FALSE(page.ink(19, 1)) << "the glyph's dots beyond its cell are cut";
}

TEST(PreviewImage, ShortBlocksAndOverfullPagesAreRefused) {
    const std::vector<uint8_t> glyphs(10, 0);
    EXPECT_THROW(DrawPreviewPage(glyphs, std::vector<int>(6, 8), 8, 2), FontError);
    EXPECT_THROW(DrawPreviewPage(std::vector<uint8_t>(257, 0), std::vector<int>(257, 8), 8, 1), FontError);
}

}  // namespace
}  // namespace fonts
