// The products of a rasteriser run for a language module: the width table of a character set
// and its glyph block, the one-bit glyphs of all characters in enumeration order, packed without
// gaps. A glyph is cellHeight rows, top row first, of (w + 7) / 8 bytes each, the most
// significant bit leftmost, 1 for ink, the bits beyond the width 0; w is the cell width in fixed
// pitch, else the character's advance from the width table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "fonts/cell_bitmap.h"
#include "fonts/glyph_rasteriser.h"
#include "kdx/module_abi.h"

namespace fonts {

using GlyphBlock = std::vector<std::uint8_t>;

// A code of a full code grid that has no character (Unicode 0 in the code tables): drawn as a
// blank cell, as wide as a space in proportional pitch.
constexpr char32_t kNoCharacter = 0;

// A WidthTable describes at most this many characters.
constexpr std::size_t kMaxCharacters = 65536;

// The cell the font needs in proportional pitch: its widest advance and its height, in dots.
struct CellSize {
    int width = 0;
    int height = 0;
};

// Clears the whole table and sets its ascent from the rasteriser. In proportional pitch it also
// sets the height, each character's advance (1 when the face states 0 or less) in the order of
// `characters`, and the widest advance, and returns the widest advance and the height for the
// dialog to show; in fixed pitch nothing else is measured and nothing is returned. Throws
// FontError for an empty list or more than kMaxCharacters characters (the table unchanged), and
// as the rasteriser does.
std::optional<CellSize> MeasureGlyphs(GlyphRasteriser &rasteriser,
                                      std::span<const char32_t> characters, bool fixedPitch,
                                      WidthTable &table);

// How the drawn glyphs fit: the characters whose ink the cell cut, with the greatest reach
// beyond each edge among them, and the characters the face lacks (drawn as its
// missing-character glyph). Controls (U+0000 to U+001F, U+007F to U+009F) have no picture in
// any face and are not counted as lacking.
struct GlyphFit {
    std::vector<char32_t> cut;
    std::vector<char32_t> missing;
    DrawnGlyph reach;
};

// Told how many of the characters are drawn; returns false to cancel the rendering.
using RenderProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The glyph block of the characters: fixed pitch when setting.fixedWidth is 1 (every cell
// setting.cellWidth wide), else each cell as wide as the character's advance in `widths`; every
// cell setting.cellHeight rows, whatever the font's height (a lower cell cuts the glyphs off, a
// higher one leaves rows blank at the bottom). progress, when given, is told after each hundredth
// of the characters and at the end, never per glyph; when it returns false the rendering stops
// and nothing is returned. `fit`, when given, is told how the glyphs fit. Throws FontError for an empty list or more than kMaxCharacters
// characters, a cell of no height or (fixed pitch) no width, a block beyond the 2 GiB that a
// module accepts, and as the rasteriser does. Uses nothing but its arguments, so runs on any
// thread that owns the rasteriser.
std::optional<GlyphBlock> RenderGlyphs(GlyphRasteriser &rasteriser,
                                       std::span<const char32_t> characters,
                                       const FontSetting &setting, const WidthTable &widths,
                                       const RenderProgress &progress = {}, GlyphFit *fit = nullptr);

// Packs the cell into rows of (width + 7) / 8 bytes at the start of out and returns the number
// of bytes written, (width + 7) / 8 × height. Throws FontError when out is shorter.
std::size_t PackRows(const CellBitmap &cell, std::span<std::uint8_t> out);

}  // namespace fonts
