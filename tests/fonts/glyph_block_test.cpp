// Width tables and glyph blocks: cell sizes, packing, order, clipping, progress and cancel, with
// the fake rasteriser where the pattern shows the fault and with installed fonts where the font
// matters.
#include "fonts/glyph_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "fonts/fake_rasteriser.h"
#include "fonts/font_error.h"
#include "fonts/freetype_rasteriser.h"
#include "tests/fonts/font_fixtures.h"

namespace fonts {
namespace {

// Builds a setting with only pitch and cell size filled in. The braces zero every other field, and
// fixed pitch is stored as 1 or 0.
FontSetting Cell(int width, int height, bool fixed = true) {
    FontSetting setting{};
    setting.fixedWidth = fixed ? 1 : 0;
    setting.cellWidth = width;
    setting.cellHeight = height;
    return setting;
}

// Returns a fresh, zeroed width table on every call, so no test sees widths left by another.
// Passing *EmptyTable() straight into a call keeps the temporary alive until that full expression
// ends.
std::unique_ptr<WidthTable> EmptyTable() { return std::make_unique<WidthTable>(); }

// Opens DejaVu Sans at 12 points. Other tests here rely on that size giving a 16-dot cell height
// and an ascent of 13.
std::unique_ptr<GlyphRasteriser> DejaVuSans(FontStyle style = FontStyle::Regular) {
    FontChoice choice;
    choice.family = "DejaVu Sans";
    choice.style = style;
    choice.points = 12;
    return OpenInstalledFont(choice);
}

// Returns count consecutive code points starting at first. For example, Range(U'a', 3) gives a, b,
// c.
std::vector<char32_t> Range(char32_t first, std::size_t count) {
    std::vector<char32_t> characters(count);
    std::iota(characters.begin(), characters.end(), first);
    return characters;
}

// Whether the packed glyph at `offset`, `width` dots wide, inks (x, y).
bool PackedInk(const GlyphBlock &block, std::size_t offset, int width, int x, int y) {
    // Rows are padded to whole bytes, and dot x sits in byte x / 8 under mask 0x80 >> x % 8. For a
    // 12-dot glyph, dot 9 of row 2 is byte offset + 2×2 + 1 with mask 0x40.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    return (block.at(offset + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8) &
            (0x80u >> (x % 8))) != 0;
}

// Checks that each glyph of the block is the fake's pattern cut to its cell.
void ExpectFakeGlyphs(const FakeRasteriser &fake, const GlyphBlock &block,
                      const std::vector<char32_t> &characters, const std::vector<int> &widths,
                      int height) {
    // Glyphs are expected back to back: each one starts where the previous one's padded rows end.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < widths[i]; ++x) {
                // ASSERT stops at the first wrong dot, so a misplaced glyph yields one failure
                // rather than thousands.
                ASSERT_EQ(PackedInk(block, offset, widths[i], x, y), fake.inks(characters[i], x, y))
                    << "glyph " << i << " at " << x << "," << y;
            }
        }
        // Moves on by the glyph's packed size. A 17-dot glyph 12 rows high takes 3 × 12 = 36
        // bytes.
        offset += (static_cast<std::size_t>(widths[i]) + 7) / 8 * static_cast<std::size_t>(height);
    }
    // The running offset must land exactly on the block's end, so trailing bytes or a short block
    // both fail.
    EXPECT_EQ(offset, block.size());
}

// Each case inks one dot in row 1 of a 2-row cell, so its byte is rowBytes + byte and row 0 must
// stay zero. The 0xAA fill shows any padding byte PackRows leaves unwritten and any write past its
// rows.
TEST(PackRows, LeftmostDotIsTheMostSignificantBitAndPaddingStaysClear) {
    struct Case {
        int width, x;
        std::size_t byte;
        std::uint8_t value;
    };
    for (const Case c : {Case{9, 0, 0, 0x80}, Case{9, 7, 0, 0x01}, Case{9, 8, 1, 0x80},
                         Case{16, 15, 1, 0x01}, Case{17, 16, 2, 0x80}, Case{1, 0, 0, 0x80}}) {
        CellBitmap cell;
        cell.reset(c.width, 2);
        cell.setInk(c.x, 1);
        std::vector<std::uint8_t> out(16, 0xAA);
        const std::size_t rowBytes = (static_cast<std::size_t>(c.width) + 7) / 8;
        // PackRows returns the bytes it wrote: whole padded rows times the height. Width 17 gives
        // 3 × 2 = 6.
        ASSERT_EQ(PackRows(cell, out), rowBytes * 2);
        for (std::size_t i = 0; i < rowBytes * 2; ++i) {
            EXPECT_EQ(out[i], i == rowBytes + c.byte ? c.value : 0) << c.width << "/" << c.x << " byte " << i;
        }
        EXPECT_EQ(out[rowBytes * 2], 0xAA) << "wrote past its rows";
    }
}

// Each 9-dot row packs as 0xFF followed by 0x80, because the ninth dot is the top bit of the
// second byte and the remaining seven bits are padding.
TEST(PackRows, NineDotsFullyInkedLeaveTheSevenLowBitsOfEverySecondByteClear) {
    CellBitmap cell;
    cell.reset(9, 12);
    cell.fillRows(0, 12, 9);
    std::vector<std::uint8_t> out(24);
    ASSERT_EQ(PackRows(cell, out), 24u);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], i % 2 ? 0x80 : 0xFF) << i;
}

// A 9 × 12 cell needs 2 × 12 = 24 bytes, so a 23-byte buffer is one short.
TEST(PackRows, ShortOutputIsRefused) {
    CellBitmap cell;
    cell.reset(9, 12);
    std::vector<std::uint8_t> out(23);
    EXPECT_THROW(PackRows(cell, out), FontError);
}

// The expectations show what the fake's arguments mean: ascent 10 plus descent 4 gives height 14,
// and 'a' keeps the default advance of 6.
TEST(MeasureGlyphs, ProportionalPitchMeasuresEveryAdvanceInOrder) {
    FakeRasteriser fake(10, 4, 6);
    fake.setAdvance(U'b', 11);
    fake.setAdvance(U'c', 0);
    fake.setAdvance(U'd', -3);
    auto table = EmptyTable();
    // This stray 99 lies past the measured characters. It proves the table is wiped first, not
    // only overwritten where measured.
    table->widths[4] = 99;
    const std::vector<char32_t> characters{U'a', U'b', U'c', U'd'};
    // In proportional pitch the returned cell is as wide as the widest clamped advance (11, from
    // 'b') and as high as ascent plus descent.
    const auto cell = MeasureGlyphs(fake, characters, false, *table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->width, 11);
    EXPECT_EQ(cell->height, 14);
    EXPECT_EQ(table->ascent, 10);
    EXPECT_EQ(table->height, 14);
    EXPECT_EQ(table->width, 11);
    EXPECT_EQ(table->widths[0], 6);
    EXPECT_EQ(table->widths[1], 11);
    EXPECT_EQ(table->widths[2], 1) << "an advance of 0 becomes 1";
    EXPECT_EQ(table->widths[3], 1) << "a negative advance becomes 1";
    EXPECT_EQ(table->widths[4], 0) << "the table is cleared first";
}

// In fixed pitch no cell is returned. The table keeps only the ascent, and its height, width and
// every width entry are zeroed, even though they were preset to 7 and 5.
TEST(MeasureGlyphs, FixedPitchSetsOnlyTheAscent) {
    FakeRasteriser fake(10, 4, 6);
    auto table = EmptyTable();
    table->height = table->width = 7;
    std::fill(std::begin(table->widths), std::end(table->widths), 5);
    EXPECT_FALSE(MeasureGlyphs(fake, Range(U'a', 3), true, *table));
    EXPECT_EQ(table->ascent, 10);
    EXPECT_EQ(table->height, 0);
    EXPECT_EQ(table->width, 0);
    EXPECT_TRUE(std::all_of(std::begin(table->widths), std::end(table->widths),
                            [](std::uint16_t w) { return w == 0; }));
}

// Both lists are refused before the table is touched, so the preset ascent of 3 survives.
TEST(MeasureGlyphs, EmptyOrOversizedListsAreRefusedAndTheTableKept) {
    FakeRasteriser fake(10, 4, 6);
    auto table = EmptyTable();
    table->ascent = 3;
    EXPECT_THROW(MeasureGlyphs(fake, {}, false, *table), FontError);
    EXPECT_THROW(MeasureGlyphs(fake, Range(0, kMaxCharacters + 1), false, *table), FontError);
    EXPECT_EQ(table->ascent, 3);
}

// With a real font, the combining mark's advance of 0 is clamped to 1, and 中, which is absent from
// DejaVu Sans, takes the missing glyph's width.
TEST(MeasureGlyphs, RealFontGivesItsAdvancesAndHeight) {
    const auto rasteriser = DejaVuSans();
    auto table = EmptyTable();
    const std::vector<char32_t> characters{U'i', U'W', U'\u0301', U'中'};
    const auto cell = MeasureGlyphs(*rasteriser, characters, false, *table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->height, 16);
    EXPECT_EQ(table->ascent, 13);
    EXPECT_EQ(table->widths[0], rasteriser->advance(U'i'));
    EXPECT_EQ(table->widths[1], rasteriser->advance(U'W'));
    EXPECT_EQ(table->widths[2], 1) << "the combining mark's advance of 0 becomes 1";
    EXPECT_GT(table->widths[3], 1) << "a missing character measures as the missing glyph";
    // The cell width is the maximum over the clamped widths of all four characters.
    EXPECT_EQ(cell->width, *std::max_element(table->widths, table->widths + 4));
}

// A 9-dot row takes 2 bytes, so a glyph is 24 bytes and 26 glyphs take 624.
TEST(RenderGlyphs, NineByTwelveFixedTakesTwentyFourBytesPerGlyph) {
    const auto rasteriser = DejaVuSans();
    const auto characters = Range(U'A', 26);
    const auto block = RenderGlyphs(*rasteriser, characters, Cell(9, 12), *EmptyTable());
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 24u * 26);
    // Every odd byte is the second byte of a row, where only the top bit (the ninth dot) may be
    // inked.
    for (std::size_t i = 1; i < block->size(); i += 2) EXPECT_EQ((*block)[i] & 0x7F, 0) << i;
    // Guards against a block that passes the padding check only because it is entirely blank.
    EXPECT_TRUE(std::any_of(block->begin(), block->end(), [](std::uint8_t b) { return b != 0; }));
}

// 16 dots make 2 bytes a row, so 32 bytes a glyph, and 256 glyphs take 8192.
TEST(RenderGlyphs, SixteenBySixteenLatinOneIs8192Bytes) {
    const auto rasteriser = DejaVuSans();
    const auto block = RenderGlyphs(*rasteriser, Range(0, 256), Cell(16, 16), *EmptyTable());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 8192u);
}

// In proportional pitch the row length follows the measured advance of 5, not the cell width of
// 16: 1 byte × 12 rows.
TEST(RenderGlyphs, ProportionalAdvanceOfFiveInATwelveDotCellTakesTwelveBytes) {
    FakeRasteriser fake(9, 3, 5);
    const std::vector<char32_t> characters{U'x'};
    auto table = EmptyTable();
    MeasureGlyphs(fake, characters, false, *table);
    const auto block = RenderGlyphs(fake, characters, Cell(16, 12, false), *table);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 12u);
    ExpectFakeGlyphs(fake, *block, characters, {5}, 12);
}

// The clamped widths 3, 9, 17, 1 and 3 give rows of 1, 2, 3, 1 and 1 bytes. The repeated 'a' shows
// that a character may appear twice.
TEST(RenderGlyphs, ProportionalGlyphsFollowEachOtherWithoutGaps) {
    FakeRasteriser fake(9, 3, 3);
    fake.setAdvance(U'b', 9);
    fake.setAdvance(U'c', 17);
    fake.setAdvance(U'd', 0);
    const std::vector<char32_t> characters{U'a', U'b', U'c', U'd', U'a'};
    auto table = EmptyTable();
    MeasureGlyphs(fake, characters, false, *table);
    const auto block = RenderGlyphs(fake, characters, Cell(17, 12, false), *table);
    ASSERT_TRUE(block);
    ExpectFakeGlyphs(fake, *block, characters, {3, 9, 17, 1, 3}, 12);
}

TEST(RenderGlyphs, ProportionalCellsWiderThanTheCallersCellWidthStillFit) {
    FakeRasteriser fake(9, 3, 30);
    const std::vector<char32_t> characters{U'a', U'b'};
    auto table = EmptyTable();
    MeasureGlyphs(fake, characters, false, *table);
    // A cell width of 16 (the dialog's fallback) would allot 2 bytes a row; the glyphs need 4.
    const auto block = RenderGlyphs(fake, characters, Cell(16, 12, false), *table);
    ASSERT_TRUE(block);
    ExpectFakeGlyphs(fake, *block, characters, {30, 30}, 12);
}

// The fake draws glyphs 14 rows high. Height 8 cuts them, 14 fits them exactly, and 20 leaves six
// blank rows.
TEST(RenderGlyphs, LowerCellCutsTheGlyphsAndHigherCellLeavesBlankRows) {
    FakeRasteriser fake(10, 4, 8);  // glyphs 14 rows high
    const std::vector<char32_t> characters{U'p', U'q'};
    for (int height : {8, 14, 20}) {
        const auto block = RenderGlyphs(fake, characters, Cell(8, height), *EmptyTable());
        ASSERT_TRUE(block);
        ExpectFakeGlyphs(fake, *block, characters, {8, 8}, height);  // rows from 14 on: blank
    }
    // An 8-dot cell packs one byte a row. The full block cut to 10 rows must therefore be ten 0xFF
    // bytes and nothing else.
    const auto rasteriser = DejaVuSans();
    const auto cut = RenderGlyphs(*rasteriser, std::vector<char32_t>{U'\u2588'}, Cell(8, 10), *EmptyTable());
    ASSERT_TRUE(cut);
    EXPECT_TRUE(std::all_of(cut->begin(), cut->end(), [](std::uint8_t b) { return b == 0xFF; }));
    const auto tall = RenderGlyphs(*rasteriser, std::vector<char32_t>{U'\u2588'}, Cell(8, 24), *EmptyTable());
    ASSERT_TRUE(tall);
    // The block reaches a row below the descent at this size; everything further down is blank.
    for (std::size_t row = 0; row < 16; ++row) EXPECT_EQ((*tall)[row], 0xFF) << "row " << row;
    // Rows 16 and 17 are left unchecked. Only the first 16 and everything from row 18 on are
    // fixed.
    for (std::size_t row = 18; row < 24; ++row) EXPECT_EQ((*tall)[row], 0x00) << "row " << row;
}

// Each italic glyph is also rendered alone in a fixed cell 16 dots wider than its advance. Left of
// the advance both renderings must agree; right of it, the lone rendering may show the lean that
// proportional pitch cuts off.
TEST(RenderGlyphs, ItalicOverhangIsCutAtTheAdvanceInProportionalPitch) {
    FontChoice choice;
    choice.family = "WenQuanYi Micro Hei";
    choice.style = FontStyle::Italic;
    choice.points = 24;
    const auto italic = OpenInstalledFont(choice);
    const std::vector<char32_t> characters{U'l', U'H', U'中'};
    auto table = EmptyTable();
    const auto cell = MeasureGlyphs(*italic, characters, false, *table);
    ASSERT_TRUE(cell);
    const int height = cell->height;
    // A cell width of 0 is accepted here in proportional pitch, whereas the fixed-pitch Cell(0, 8)
    // in RefusesWhatNoModuleCouldTake throws.
    const auto proportional = RenderGlyphs(*italic, characters, Cell(0, height, false), *table);
    ASSERT_TRUE(proportional);
    std::size_t offset = 0;
    bool overhangs = false;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const int advance = table->widths[i];
        const int wide = advance + 16;
        const auto free = RenderGlyphs(*italic, std::vector<char32_t>{characters[i]}, Cell(wide, height), *table);
        ASSERT_TRUE(free);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < wide; ++x) {
                if (x < advance) {
                    // Compares the proportional glyph's dot with the dot of its wide rendering at
                    // the same place.
                    ASSERT_EQ(PackedInk(*proportional, offset, advance, x, y), PackedInk(*free, 0, wide, x, y));
                } else {
                    overhangs = overhangs || PackedInk(*free, 0, wide, x, y);
                }
            }
        }
        offset += (static_cast<std::size_t>(advance) + 7) / 8 * static_cast<std::size_t>(height);
    }
    EXPECT_TRUE(overhangs) << "no glyph reached past its advance, so nothing was cut";
}

// DejaVu Sans lacks 中 and 丁. A 16 × 16 glyph is 2 × 16 = 32 bytes, so glyph i starts at 32 × i.
TEST(RenderGlyphs, MissingCharacterIsDrawnNotSkipped) {
    const auto rasteriser = DejaVuSans();
    const std::vector<char32_t> characters{U'A', U'中', U'B', U'丁'};
    const auto block = RenderGlyphs(*rasteriser, characters, Cell(16, 16), *EmptyTable());
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 4u * 32);
    const auto glyph = [&](std::size_t i) {
        return std::vector<std::uint8_t>(block->begin() + 32 * i, block->begin() + 32 * (i + 1));
    };
    EXPECT_EQ(glyph(1), glyph(3)) << "both missing characters are the missing glyph";
    EXPECT_NE(glyph(1), std::vector<std::uint8_t>(32, 0));
    EXPECT_NE(glyph(0), glyph(1));
    EXPECT_NE(glyph(2), glyph(1));
}

TEST(RenderGlyphs, GridCodesWithoutACharacterAreBlankCells) {
    // A full code grid (Big5, Shift_JIS) carries Unicode 0 where a code maps to nothing; the
    // font's missing-character box must not stand there.
    auto rasteriser = DejaVuSans();
    const std::vector<char32_t> characters{U'A', kNoCharacter, U'B'};
    auto widths = EmptyTable();
    const auto measured = MeasureGlyphs(*rasteriser, characters, false, *widths);
    ASSERT_TRUE(measured.has_value());
    // The no-character code is measured as wide as a space, yet it is drawn blank below.
    EXPECT_EQ(widths->widths[1], rasteriser->advance(U' '));
    const auto block = RenderGlyphs(*rasteriser, characters, Cell(16, 16), *widths);
    ASSERT_TRUE(block.has_value());
    const auto glyph = [&](std::ptrdiff_t i) {
        return std::vector<uint8_t>(block->begin() + i * 32, block->begin() + (i + 1) * 32);
    };
    EXPECT_EQ(glyph(1), std::vector<uint8_t>(32, 0));
    EXPECT_NE(glyph(0), std::vector<uint8_t>(32, 0));
}

// For each count, the reports must be at most 101, no more than there are characters, and strictly
// rising in done, and the last must be (count, count). Every character is drawn exactly once.
TEST(RenderGlyphs, ProgressComesInHundredthsAndEndsAtTheTotal) {
    for (std::size_t count : {std::size_t{7}, std::size_t{1000}, std::size_t{28000}}) {
        FakeRasteriser fake(4, 1, 3);
        std::vector<std::pair<std::size_t, std::size_t>> reports;
        const auto block = RenderGlyphs(fake, Range(0x4E00, count), Cell(3, 5), *EmptyTable(),
                                        [&](std::size_t done, std::size_t total) {
                                            reports.emplace_back(done, total);
                                            return true;
                                        });
        ASSERT_TRUE(block);
        ASSERT_FALSE(reports.empty());
        EXPECT_LE(reports.size(), 101u);
        EXPECT_LE(reports.size(), count);
        EXPECT_EQ(reports.back(), std::pair(count, count));
        for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i - 1].first, reports[i].first);
        EXPECT_EQ(fake.drawnCount(), count);
    }
}

TEST(RenderGlyphs, CancelStopsTheWalkAndHandsOnNothing) {
    FakeRasteriser fake(4, 1, 3);
    std::size_t reports = 0;
    const auto block = RenderGlyphs(fake, Range(0x4E00, 20000), Cell(3, 5), *EmptyTable(),
                                    [&](std::size_t, std::size_t) { return ++reports < 3; });
    // A cancelled walk returns no block at all rather than a partial one.
    EXPECT_FALSE(block);
    EXPECT_EQ(reports, 3u);
    EXPECT_EQ(fake.drawnCount(), 600u) << "three hundredths of 20000, then no more";
}

// Every refusal comes before any drawing, so the fake's draw count stays at 0 throughout.
TEST(RenderGlyphs, RefusesWhatNoModuleCouldTake) {
    FakeRasteriser fake(4, 1, 3);
    const auto table = EmptyTable();
    EXPECT_THROW(RenderGlyphs(fake, {}, Cell(8, 8), *table), FontError);
    EXPECT_THROW(RenderGlyphs(fake, Range(0, kMaxCharacters + 1), Cell(8, 8), *table), FontError);
    // Fixed pitch with zero height or zero width is refused.
    EXPECT_THROW(RenderGlyphs(fake, Range(0, 4), Cell(8, 0), *table), FontError);
    EXPECT_THROW(RenderGlyphs(fake, Range(0, 4), Cell(0, 8), *table), FontError);
    // 65,536 cells of 64 bytes × 600 rows pass the 2 GiB a module's length can state.
    EXPECT_THROW(RenderGlyphs(fake, Range(0, kMaxCharacters), Cell(512, 600), *table), FontError);
    EXPECT_EQ(fake.drawnCount(), 0u);
}

// Each thread opens its own rasteriser and writes only its own result slot. The slots are read
// only after every join, and each must match the serial block byte for byte.
TEST(RenderGlyphs, RasterisersOnSeparateThreadsGiveTheSerialResult) {
    const auto characters = Range(0x20, 400);
    const auto serial = RenderGlyphs(*DejaVuSans(FontStyle::Bold), characters, Cell(12, 16), *EmptyTable());
    ASSERT_TRUE(serial);
    std::vector<std::optional<GlyphBlock>> results(3);
    std::vector<std::thread> workers;
    for (auto &result : results) {
        workers.emplace_back([&result, &characters] {
            result = RenderGlyphs(*DejaVuSans(FontStyle::Bold), characters, Cell(12, 16), *EmptyTable());
        });
    }
    for (auto &worker : workers) worker.join();
    for (const auto &result : results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, *serial);
    }
}

}  // namespace
}  // namespace fonts
