// The glyphs of a stored bitmap font, read from the data in the layout its language keeps:
// "INDEXED" (the indexed payload: a header, code ranges, an index of widths and offsets, the
// glyph rows), "CELLS" (KDXA: the set code, cell size and range fields, then one cell per
// code) or "RECORDS" (KDXE: count, 0, height, then code, width, row bytes and rows per
// character). Glyph rows are packed, the leftmost dot in the top bit, set bits ink.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

struct GlyphView {
    uint32_t width = 0;   // dots, also the advance
    uint32_t stride = 0;  // bytes a row
    std::string_view rows;  // height × stride bytes
};

class BitmapFace {
public:
    virtual ~BitmapFace() = default;
    virtual uint32_t cellWidth() const = 0;
    virtual uint32_t cellHeight() const = 0;
    // Whether the codes are Unicode characters; else they are the bytes of a code page, one
    // or two.
    virtual bool unicode() const = 0;
    // The glyph of a code, or empty when the font has none.
    virtual std::optional<GlyphView> glyph(uint32_t code) const = 0;
};

// The face of a font whose data outlives it. Throws EmulatorError when the data is not of
// the font's layout or the layout is one this printer does not read.
std::unique_ptr<BitmapFace> readBitmapFace(const StoredObject &font);

}  // namespace emulator
