// The CodeRange record of a chosen character set: which run table is in use and which of its
// characters are selected. The records are plain values; their tables are the program's
// constant code tables, so a record stays valid for the whole run.
//
// Two more sources of a CodeRange join here with the bitmap-font file download: a raw glyph
// file (its glyph count must equal the built set's charCount, and CodeMode::FileOrder only
// counts its glyphs) and a font image (its range table becomes the run table and is described
// with DescribeRunTable).
#pragma once

#include <cstdint>
#include <filesystem>

#include "fonts/code_tables.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace fonts {

// Selects every character of a run table: first the first run's first character, last the
// last run's last one, charCount the sum of all runs' counts. CharsetError (BadRange) for a
// table without runs, BadMode for FileOrder.
CodeRange DescribeRunTable(const uint16_t *table, int32_t rowCount, CodeMode mode);

// The whole set of a code table whose index is known: its MBCS or Unicode runs described.
CodeRange TableCodeRange(TableSet tableSet, int group, int tableIndex, CodeMode mode);

// The whole set at `position` of the group's character-set list (Setting.xml is read only to
// translate the position for single-byte-only languages), with its MBCS or Unicode table.
// CharsetError: NoSuchGroup, NoSuchSet, BadMode, and those of TableIndexAt.
CodeRange BuildCodeRange(int group, int position, CodeMode mode, const BitmapFontCapabilities &prop,
                         const std::filesystem::path &settingFile);

// Cuts a single-byte MBCS set to the codes startCode to endCode: the first code at or above
// startCode becomes the first character, the last code up to endCode the last one. Unicode
// records and sets of more than 256 characters come back unchanged. CharsetError
// (EmptyInterval) when the interval holds no character of the set or endCode < startCode.
CodeRange NarrowCodeRange(const CodeRange &range, CodeMode mode, uint8_t startCode, uint8_t endCode);

}  // namespace fonts
