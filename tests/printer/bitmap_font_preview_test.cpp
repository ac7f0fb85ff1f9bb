// The preview pages of a prepared and rendered bitmap font: every cell of every page shows the
// glyph of its own character, however wide the glyphs before it were.
#include <gtest/gtest.h>

#include <string>

#include "fonts/character_walk.h"
#include "fonts/charset_groups.h"
#include "fonts/fake_rasteriser.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_preview.h"

namespace {

// Capability records built in place from their six fields, so these tests need no language module
// loaded.
const fonts::BitmapFontCapabilities kUnicodeLanguage = fonts::BitmapFontCapabilities::FromRecord({1, 2, 1, 2, 0, 8});  // KDXZ's options
const fonts::BitmapFontCapabilities kSingleByteLanguage = fonts::BitmapFontCapabilities::FromRecord({0, 0, 0, 1, 1, 8});  // KDXA's options

// UTF-8 of count consecutive characters from first.
std::string textOf(char32_t first, int count) {
    // Each character is written in the three-byte UTF-8 form, which holds only for characters from
    // U+0800 to U+FFFF; for example 0x4E00 gives E4 B8 80.
    std::string text;
    for (char32_t c = first; c < first + char32_t(count); ++c) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
    return text;
}

// Every cell of the page holds exactly the fake face's pattern of its character, cut at the
// glyph's width and the cell.
void expectCellsShowTheirCharacters(const printer::PreparedBitmapFont &font, const fonts::GlyphBlock &glyphs,
                                    const fonts::PreviewPage &page, const fonts::FakeRasteriser &face) {
    const images::MonoImage image = printer::DrawPreviewPage(font, glyphs, page);
    const FontSetting &setting = font.setting();
    // The page lays out 16 cells a row, each followed by a one-dot rule, with one more rule before
    // the first: for a cell 10 dots wide that is 16 × 11 + 1 = 177, the same as 16 × 10 + 17.
    ASSERT_EQ(image.width, 16 * setting.cellWidth + 17);
    for (int k = 0; k < page.count; ++k) {
        const int32_t index = page.firstIndex + k;
        const char32_t character = font.characters()[index];
        const int width = GlyphWidth(setting, font.widths(), index);
        // Cell k sits in column k % 16 and row k / 16, past the leading rule; with a 10 × 9 cell,
        // k = 17 starts at left 1 × 11 + 1 = 12 and top 1 × 10 + 1 = 11.
        const int left = (k % 16) * (setting.cellWidth + 1) + 1;
        const int top = (k / 16) * (setting.cellHeight + 1) + 1;
        int wrong = 0;
        // A dot counts as wrong when its ink differs from the face's pattern, and every dot at or
        // past the glyph's own width must be blank, so ink carried over from a wider glyph before
        // it is caught.
        for (int y = 0; y < setting.cellHeight; ++y)
            for (int x = 0; x < setting.cellWidth; ++x)
                wrong += image.ink(left + x, top + y) != (x < width && face.inks(character, x, y));
        EXPECT_EQ(wrong, 0) << "cell " << k << " of the page from index " << page.firstIndex;
    }
}

TEST(BitmapFontPreview, ProportionalUnicodePagesFollowTheGlyphWidths) {
    fonts::FakeRasteriser face(9, 3, 7);
    // Every third character of the 600 gets an advance of 1 + c % 11, from 1 to 11 dots, so glyph
    // widths vary along each page.
    for (char32_t c = 0x4E00; c < 0x4E00 + 600; c += 3) face.setAdvance(c, 1 + int(c % 11));
    printer::BitmapFontRequest request;
    request.group = 2;  // ANSI, code page 936
    request.set = 2;
    request.encoding = fonts::CodeMode::Unicode;
    request.fixedPitch = false;
    request.subset = textOf(0x4E00, 600);
    const auto font = printer::PrepareBitmapFont(request, kUnicodeLanguage, "KDXZ", "unused", face);
    const auto glyphs = printer::RenderBitmapFont(*font, face);
    ASSERT_TRUE(glyphs);
    const auto pages = printer::PreviewPages(*font);
    ASSERT_EQ(pages.size(), 3u);  // 256 + 256 + 88
    EXPECT_EQ(pages[2].count, 88);
    for (const fonts::PreviewPage &page : pages) expectCellsShowTheirCharacters(*font, *glyphs, page, face);
}

TEST(BitmapFontPreview, FixedPitchMbcsPagesStartAtEachLeadByte) {
    fonts::FakeRasteriser face(7, 2, 9);
    printer::BitmapFontRequest request;
    request.group = fonts::kAsiaGroup;
    request.set = 0;  // GB2312
    request.name = u"A00";
    auto font = printer::PrepareBitmapFont(request, kSingleByteLanguage, "KDXA", "unused", face);
    // The cell is set before rendering so that the glyphs come out at 10 × 9.
    font->setCell(10, 9);
    const auto glyphs = printer::RenderBitmapFont(*font, face);
    ASSERT_TRUE(glyphs);
    const auto pages = printer::PreviewPages(*font);
    ASSERT_EQ(pages.size(), 72u);  // lead bytes 0xB0 to 0xF7
    // The first lead byte's page holds 94 characters, so the second page begins at index 94.
    EXPECT_EQ(pages[1].firstIndex, 94);
    // The first, the second, a middle and the last page are checked rather than all 72.
    for (const std::size_t p : {0u, 1u, 39u, 71u}) expectCellsShowTheirCharacters(*font, *glyphs, pages[p], face);
}

TEST(BitmapFontPreview, RefusesAGlyphBlockShorterThanThePage) {
    fonts::FakeRasteriser face(7, 2, 9);
    const auto font = printer::PrepareBitmapFont({}, kUnicodeLanguage, "KDXZ", "unused", face);
    // Dropping the last byte leaves the block one byte short of what the last page needs, and
    // drawing that page must throw.
    fonts::GlyphBlock glyphs = *printer::RenderBitmapFont(*font, face);
    glyphs.pop_back();
    EXPECT_THROW(printer::DrawPreviewPage(*font, glyphs, printer::PreviewPages(*font).back()), std::exception);
}

}  // namespace
