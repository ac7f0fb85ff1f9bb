/*
 * Sizes raw glyph files of packed glyphs. RawGlyphBytes gives the bytes of one glyph,
 * RawGlyphCount divides the file length by it, RawFileCodeRange matches that count to the chosen
 * character set or builds a bare FileOrder range, and WidthsForRawFile fills a fixed-pitch width
 * table.
 */
#include "fonts/raw_glyph_file.h"

#include <algorithm>
#include <string>

#include "fonts/code_range.h"
#include "fonts/font_file_error.h"
#include "fonts/glyph_block.h"
#include "fonts/bitmap_font_capabilities.h"

namespace fonts {

int64_t RawGlyphBytes(int cellWidth, int cellHeight) {
    if (cellWidth < 1 || cellHeight < 1)
        throw FontFileError("a cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                            " dots holds no glyph");
    // Rows are padded to whole bytes: a 12 x 16 cell takes (12 + 7) / 8 = 2 bytes a row, 32 bytes
    // a glyph.
    return (int64_t(cellWidth) + 7) / 8 * cellHeight;
}

int64_t RawGlyphCount(std::size_t fileLength, int cellWidth, int cellHeight) {
    const int64_t glyph = RawGlyphBytes(cellWidth, cellHeight);
    // RawGlyphBytes has already thrown for an empty cell, so glyph is at least 1 here; a 0-byte
    // file passes with 0 glyphs.
    if (fileLength % std::size_t(glyph) != 0)
        throw FontFileError("the file's " + std::to_string(fileLength) + " bytes are no whole number of " +
                            std::to_string(cellWidth) + " x " + std::to_string(cellHeight) + " glyphs (" +
                            std::to_string(glyph) + " bytes each)");
    return int64_t(fileLength) / glyph;
}

CodeRange RawFileCodeRange(std::size_t fileLength, int cellWidth, int cellHeight, int group, int position,
                           CodeMode mode, const BitmapFontCapabilities &prop, const std::filesystem::path &settingFile) {
    const int64_t glyphs = RawGlyphCount(fileLength, cellWidth, cellHeight);
    if (mode == CodeMode::FileOrder) {
        if (glyphs > int64_t(kMaxCharacters))
            throw FontFileError("the file holds " + std::to_string(glyphs) + " glyphs; a font holds at most " +
                                std::to_string(kMaxCharacters));
        CodeRange range{};
        range.charCount = int32_t(glyphs);
        range.largeSet = glyphs > 256 ? 1 : 0;
        return range;
    }
    const CodeRange range = BuildCodeRange(group, position, mode, prop, settingFile);
    if (range.charCount != glyphs)
        throw FontFileError("the file holds " + std::to_string(glyphs) + " glyphs of " + std::to_string(cellWidth) +
                            " x " + std::to_string(cellHeight) + " dots, the character set " +
                            std::to_string(range.charCount) + " characters");
    return range;
}

void WidthsForRawFile(int cellWidth, int cellHeight, int32_t charCount, WidthTable &table) {
    std::fill(std::begin(table.widths), std::end(table.widths), uint16_t{0});
    table.ascent = 0;
    // Cell sizes are clamped into the 16-bit fields, and a negative size becomes 0.
    table.height = uint16_t(std::clamp(cellHeight, 0, 0xFFFF));
    table.width = uint16_t(std::clamp(cellWidth, 0, 0xFFFF));
    // Only the first charCount entries, capped at kMaxCharacters, get the cell width; the rest
    // keep the 0 from the fill above.
    std::fill_n(std::begin(table.widths), std::clamp<int32_t>(charCount, 0, int32_t(kMaxCharacters)), table.width);
}

}  // namespace fonts
