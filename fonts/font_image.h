// Font images: files that hold exactly one indexed bitmap font payload, as the KDXZ, KDXT and
// KDXC font commands carry it behind their text headers. A font saved for one language can be
// taken apart here and wrapped again for another.
//
// The payload, little-endian: a 56-byte header (0: 56; 1: encoding; 2: fixed pitch; 4: the
// character count; 8: cell height; 10: cell width; 12: ascent; 16: offset of the range table;
// 20: offset of the glyph area; 24: index entry size; 28: offset of the index; 32: number of
// ranges; 36: 0 for MBCS, 2 for Unicode; 39: index entry size / 4; 48: 1; 52: payload size),
// the ranges (first code, last code, offset of the range's first index entry; 8 bytes each),
// one index entry per character (width in the top 6 bits, glyph offset in the low 26), and the
// glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fonts/code_tables.h"
#include "kdx/module_abi.h"

namespace fonts {

struct FontImageCheck {
    bool ok = false;       // false only for no bytes at all
    bool isImage = false;  // the header passes every check; otherwise the file is raw glyphs
};

// Whether file is a font image: longer than 68 bytes, and its header says 56 at offset 0, an
// encoding and a fixed-pitch byte of 0 or 1, at offset 36 the encoding's mark (0 MBCS, 2
// Unicode), 1 at offset 39 (4-byte index entries), 1 at offset 48 and the file's own length at
// offset 52. Everything else is treated as a raw glyph file.
FontImageCheck IsFontImage(std::span<const uint8_t> file);

// The font image a file holds: the file itself when it is one, or else the payload at the end of
// a saved font file of the KDXZ, KDXT and KDXC languages, which carry it behind a text header of
// at most kSavedHeaderLimit bytes. Nothing when there is none: the file is raw glyphs.
inline constexpr std::size_t kSavedHeaderLimit = 1024;
std::optional<std::span<const uint8_t>> FindFontImage(std::span<const uint8_t> file);

// A font image, read and checked through and through: every offset, range and glyph lies inside
// the file. The glyphs are gathered through the index, one after the other in character order,
// as a glyph block.
class FontImage {
public:
    // FontFileError naming the flaw: a file that is no font image, a table or index outside the
    // file, ranges that overlap or run backwards, more characters than a font holds, a glyph
    // beyond the end of the glyph area.
    static FontImage Read(std::span<const uint8_t> file);

    CodeMode mode() const { return mode_; }
    bool fixedPitch() const { return fixedPitch_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    int ascent() const { return ascent_; }
    // The run table built from the ranges: (first code, 0, count) per range of an MBCS image,
    // which carries no Unicode values; (first code, count) of a Unicode one.
    const std::vector<uint16_t> &runTable() const { return runTable_; }
    // The range that selects every character of the run table (its table points into this
    // object: keep the object while the range is used).
    CodeRange range() const;
    // Each character's width, in character order.
    const std::vector<uint16_t> &widths() const { return widths_; }
    // The width table a wrap hands the module: ascent from the header, height and width the
    // cell, each character's width from the index.
    void fillWidths(WidthTable &table) const;
    // The glyphs, packed without gaps in character order.
    const std::vector<uint8_t> &glyphs() const { return glyphs_; }

private:
    CodeMode mode_ = CodeMode::Mbcs;
    bool fixedPitch_ = true;
    int cellWidth_ = 0, cellHeight_ = 0, ascent_ = 0;
    std::vector<uint16_t> runTable_;
    std::vector<uint16_t> widths_;
    std::vector<uint8_t> glyphs_;
};

}  // namespace fonts
