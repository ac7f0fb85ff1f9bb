// Raw glyph files: nothing but the glyphs of one cell size, fixed pitch, in the order of the
// character set chosen when they are downloaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fonts/code_tables.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace fonts {

// ((cellWidth + 7) / 8) × cellHeight bytes a glyph.
int64_t RawGlyphBytes(int cellWidth, int cellHeight);

// The glyphs a file of fileLength bytes holds in that cell. FontFileError when the cell holds
// nothing or the length is no multiple of a glyph (the file was made for another cell).
int64_t RawGlyphCount(std::size_t fileLength, int cellWidth, int cellHeight);

// The code range of a raw glyph file: in FileOrder only its glyph count (charCount, largeSet);
// otherwise the chosen set, whose character count must equal the glyphs'. FontFileError when
// it does not; CharsetError as BuildCodeRange.
CodeRange RawFileCodeRange(std::size_t fileLength, int cellWidth, int cellHeight, int group, int position,
                           CodeMode mode, const BitmapFontCapabilities &prop, const std::filesystem::path &settingFile);

// The width table of a raw glyph file: no ascent, height and width the cell, the first
// charCount widths the cell width.
void WidthsForRawFile(int cellWidth, int cellHeight, int32_t charCount, WidthTable &table);

}  // namespace fonts
