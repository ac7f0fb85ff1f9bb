// The FreeType rasteriser on installed fonts: the desktop's metrics, glyph placement compared
// with FreeType alone, missing characters, imitated styles, lines, faces without an OS/2 table.
#include "fonts/freetype_rasteriser.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fonts/font_error.h"
#include "tests/fonts/font_fixtures.h"

namespace fonts {
namespace {

using fonts_test::Picture;
using fonts_test::ReferenceCell;
using fonts_test::RenderReference;

FontChoice Choice(const char *family, FontStyle style = FontStyle::Regular, double points = 12) {
    FontChoice choice;
    choice.family = family;
    choice.style = style;
    choice.points = points;
    return choice;
}

CellBitmap Draw(GlyphRasteriser &rasteriser, char32_t character, int width, int height) {
    CellBitmap cell;
    cell.reset(width, height);
    rasteriser.draw(character, cell);
    return cell;
}

int InkCount(const CellBitmap &cell) {
    int count = 0;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) count += cell.ink(x, y);
    }
    return count;
}

// The leftmost inked column of a row, or -1.
int LeftmostInk(const CellBitmap &cell, int y) {
    for (int x = 0; x < cell.width(); ++x) {
        if (cell.ink(x, y)) return x;
    }
    return -1;
}

TEST(FreeTypeRasteriser, DejaVuSansAt12PointsIs16DotsHighAt14PixelsPerEm) {
    const auto rasteriser = OpenInstalledFont(Choice("DejaVu Sans"));
    const TextMetrics metrics = rasteriser->metrics();
    EXPECT_EQ(metrics.height, 16);
    EXPECT_EQ(metrics.ppem, 14);
    EXPECT_EQ(metrics.ascent, 13);
    EXPECT_EQ(metrics.descent, 3);
}

// D050000L's Windows ascent and descent (750 and 250 of 1000 units) fall on halves at 10 pixels
// per em: 7.5 points at 96 dots per inch ask for 10 dots and get 9, never the 11 of rounding
// each half on its own; the glyphs hang from the ascent of 7.
TEST(FreeTypeRasteriser, D050000LAtSevenAndAHalfPointsStaysWithinTenDots) {
    const auto rasteriser = OpenInstalledFont(Choice("D050000L", FontStyle::Regular, 7.5));
    const TextMetrics metrics = rasteriser->metrics();
    EXPECT_EQ(metrics.ppem, 10);
    EXPECT_EQ(metrics.ascent, 7);
    EXPECT_EQ(metrics.descent, 2);
    EXPECT_EQ(metrics.height, 9);
    const auto reference = RenderReference(fonts_test::InstalledFile("D050000L"), 0, 10, U'\u2701');
    const CellBitmap cell = Draw(*rasteriser, U'\u2701', reference.advance, 10);
    EXPECT_EQ(Picture(cell), Picture(ReferenceCell(reference, 7, reference.advance, 10)));
}

TEST(FreeTypeRasteriser, GlyphsSitWhereFreeTypeDrawsThemBelowTheAscent) {
    const auto rasteriser = OpenInstalledFont(Choice("DejaVu Sans"));
    const auto file = fonts_test::InstalledFile("DejaVu Sans");
    for (char32_t character : {U'A', U'g', U'j', U'Q', U'é', U'@'}) {
        // 14 pixels per em, the baseline 13 rows below the top: the measured mapping of 12 points.
        const auto reference = RenderReference(file, 0, 14, character);
        ASSERT_EQ(rasteriser->advance(character), reference.advance);
        const CellBitmap cell = Draw(*rasteriser, character, reference.advance, 16);
        EXPECT_EQ(Picture(cell), Picture(ReferenceCell(reference, 13, reference.advance, 16)))
            << "U+" << std::hex << static_cast<unsigned>(character);
        EXPECT_GT(InkCount(cell), 0);
    }
}

TEST(FreeTypeRasteriser, CellsOfAnyWidthCutTheGlyphWhereFreeTypeDrawsIt) {
    // Glyph rows are laid into the cell a byte at a time: widths and glyph positions that fall
    // inside a byte, and glyphs that reach left of their origin ("j", "Ɓ"), show any misplaced bit.
    const auto rasteriser = OpenInstalledFont(Choice("DejaVu Sans"));
    const auto file = fonts_test::InstalledFile("DejaVu Sans");
    bool reachesLeft = false;
    for (char32_t character : {U'j', U'Ɓ', U'W', U'm', U'%'}) {
        const auto reference = RenderReference(file, 0, 14, character);
        reachesLeft = reachesLeft || reference.left < 0;
        for (int width : {1, 3, 7, 8, 9, 12, 17, 33}) {
            EXPECT_EQ(Picture(Draw(*rasteriser, character, width, 16)),
                      Picture(ReferenceCell(reference, 13, width, 16)))
                << "U+" << std::hex << static_cast<unsigned>(character) << std::dec << " in " << width << " dots";
        }
    }
    EXPECT_TRUE(reachesLeft) << "no glyph starts left of its origin, so that case went untested";
}

TEST(FreeTypeRasteriser, FullBlockFillsTheCellFromTopToAscentPlusDescent) {
    const auto rasteriser = OpenInstalledFont(Choice("DejaVu Sans"));
    const int advance = rasteriser->advance(U'\u2588');
    const CellBitmap cell = Draw(*rasteriser, U'\u2588', advance, 16);
    EXPECT_EQ(InkCount(cell), advance * 16) << Picture(cell);
}

TEST(FreeTypeRasteriser, MissingCharacterIsDrawnAsTheMissingGlyph) {
    const auto rasteriser = OpenInstalledFont(Choice("DejaVu Sans"));
    const auto notdef = RenderReference(fonts_test::InstalledFile("DejaVu Sans"), 0, 14, 0, true);
    for (char32_t missing : {U'中', U'あ'}) {
        ASSERT_EQ(rasteriser->advance(missing), notdef.advance);
        const CellBitmap cell = Draw(*rasteriser, missing, notdef.advance, 16);
        EXPECT_GT(InkCount(cell), 0);
        EXPECT_EQ(Picture(cell), Picture(ReferenceCell(notdef, 13, notdef.advance, 16)));
    }
}

TEST(FreeTypeRasteriser, CombiningMarkStatesNoAdvance) {
    const auto rasteriser = OpenInstalledFont(Choice("DejaVu Sans"));
    EXPECT_EQ(rasteriser->advance(U'\u0301'), 0);
}

TEST(FreeTypeRasteriser, ChineseGlyphsComeFromTheCollectionsFirstFace) {
    const auto rasteriser = OpenInstalledFont(Choice("WenQuanYi Micro Hei"));
    const TextMetrics metrics = rasteriser->metrics();
    EXPECT_EQ(metrics.height, 16);
    const auto file = fonts_test::InstalledFile("WenQuanYi Micro Hei");
    for (char32_t character : {U'中', U'文', U'字', U'體', U'A'}) {
        const auto reference = RenderReference(file, 0, metrics.ppem, character);
        ASSERT_EQ(rasteriser->advance(character), reference.advance);
        const CellBitmap cell = Draw(*rasteriser, character, reference.advance, metrics.height);
        EXPECT_GT(InkCount(cell), 10);
        EXPECT_EQ(Picture(cell),
                  Picture(ReferenceCell(reference, metrics.ascent, reference.advance, metrics.height)));
    }
}

TEST(FreeTypeRasteriser, ImitatedBoldIsWiderByOneDotAndInksMore) {
    const auto regular = OpenInstalledFont(Choice("WenQuanYi Micro Hei"));
    const auto bold = OpenInstalledFont(Choice("WenQuanYi Micro Hei", FontStyle::Bold, 12));
    for (char32_t character : {U'中', U'A', U'l'}) {
        const int advance = regular->advance(character);
        ASSERT_EQ(bold->advance(character), advance + 1);
        const CellBitmap plain = Draw(*regular, character, advance + 1, 16);
        const CellBitmap heavy = Draw(*bold, character, advance + 1, 16);
        EXPECT_NE(Picture(plain), Picture(heavy));
        EXPECT_GT(InkCount(heavy), InkCount(plain)) << Picture(plain) << Picture(heavy);
    }
}

TEST(FreeTypeRasteriser, ImitatedItalicLeansToTheRight) {
    const auto regular = OpenInstalledFont(Choice("WenQuanYi Micro Hei", FontStyle::Regular, 24));
    const auto italic = OpenInstalledFont(Choice("WenQuanYi Micro Hei", FontStyle::Italic, 24));
    EXPECT_EQ(italic->advance(U'l'), regular->advance(U'l'));
    const int ascent = regular->metrics().ascent;
    const CellBitmap upright = Draw(*regular, U'l', 24, 32);
    const CellBitmap leaning = Draw(*italic, U'l', 24, 32);
    // The stem of "l" runs from the ascender to the baseline: its second row and its last row lie
    // about a quarter of their distance apart once leaned.
    int top = 0;
    while (top < ascent && LeftmostInk(upright, top) < 0) ++top;
    ++top;
    const int bottom = ascent - 1;
    ASSERT_GT(bottom - top, 12) << Picture(upright);
    EXPECT_EQ(LeftmostInk(upright, top), LeftmostInk(upright, bottom)) << Picture(upright);
    const int lean = LeftmostInk(leaning, top) - LeftmostInk(leaning, bottom);
    EXPECT_NEAR(lean, (bottom - top) / 4.0, 1.0) << Picture(leaning);
}

TEST(FreeTypeRasteriser, UnderlineAndStrikeoutRunAlongTheAdvance) {
    // DejaVu Sans at 14 pixels per em: post underline position -40 and thickness 90 units put a
    // one-row line centred on the first row below the baseline (row 13); OS/2 strikeout position
    // 530, size 102, one row 4 rows above the baseline (row 9).
    FontChoice choice = Choice("DejaVu Sans");
    choice.underline = true;
    const auto underlined = OpenInstalledFont(choice);
    choice.underline = false;
    choice.strikeout = true;
    const auto struck = OpenInstalledFont(choice);

    const int advance = underlined->advance(U' ');
    for (const auto &[rasteriser, row] : {std::pair{underlined.get(), 13}, {struck.get(), 9}}) {
        const CellBitmap cell = Draw(*rasteriser, U' ', advance + 3, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < advance + 3; ++x) {
                EXPECT_EQ(cell.ink(x, y), y == row && x < advance) << x << "," << y << Picture(cell);
            }
        }
    }
}

TEST(FreeTypeRasteriser, FaceWithoutOs2TableIsMeasuredByItsAscenderAndDescender) {
    fonts_test::TempFolder folder;
    const auto stripped = folder.path() / "no-os2.ttf";
    // 2048 + 512 units at 16 dots: ppem round(2048 × 16 / 2560) = 13, ascent 13, descent 3.
    fonts_test::WriteWithoutOs2(fonts_test::InstalledFile("DejaVu Sans"), stripped, 2048, -512);
    RasterRequest request;
    request.face.file = stripped;
    request.pixelHeight = 16;
    request.underline = true;
    request.strikeout = true;
    const auto rasteriser = OpenFreeTypeRasteriser(request);
    const TextMetrics metrics = rasteriser->metrics();
    EXPECT_EQ(metrics.ppem, 13);
    EXPECT_EQ(metrics.ascent, 13);
    EXPECT_EQ(metrics.descent, 3);

    request.underline = request.strikeout = false;
    const auto plain = OpenFreeTypeRasteriser(request);
    const auto reference = RenderReference(stripped, 0, 13, U'A');
    const CellBitmap cell = Draw(*plain, U'A', reference.advance, 16);
    EXPECT_EQ(Picture(cell), Picture(ReferenceCell(reference, 13, reference.advance, 16)));
    EXPECT_GT(InkCount(Draw(*rasteriser, U' ', 8, 16)), 0);  // the lines still find a place
}

TEST(FreeTypeRasteriser, UnreadableFilesAreRefusedWithTheirName) {
    fonts_test::TempFolder folder;
    const auto notFont = folder.path() / "notes.ttf";
    std::ofstream(notFont) << "not a font";
    for (const auto &file : {notFont, folder.path() / "missing.ttf"}) {
        RasterRequest request;
        request.face.file = file;
        request.pixelHeight = 16;
        try {
            OpenFreeTypeRasteriser(request);
            FAIL() << file << " opened";
        } catch (const FontError &error) {
            EXPECT_NE(std::string(error.what()).find(file.filename().string()), std::string::npos)
                << error.what();
        }
    }
}

TEST(FreeTypeRasteriser, HeightOutsideOneToTheLimitIsRefused) {
    RasterRequest request;
    request.face.file = fonts_test::InstalledFile("DejaVu Sans");
    for (int height : {0, -16, kMaxPixelHeight + 1}) {
        request.pixelHeight = height;
        EXPECT_THROW(OpenFreeTypeRasteriser(request), FontError) << height;
    }
}

}  // namespace
}  // namespace fonts
