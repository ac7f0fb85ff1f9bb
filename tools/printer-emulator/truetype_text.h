// Text in a stored TrueType font, drawn through FreeType: a line whose box is the font's
// ascent and descent at the asked size high, the glyphs side by side on its baseline at
// their advances, one bit a dot as FreeType's monochrome rasteriser gives them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/printer-emulator/label_job.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

struct TrueTypeText {
    Picture picture;
    std::vector<uint32_t> missing;  // Unicode characters the font has no glyph for
};

// Draws Unicode characters with an em of `size` (across and down, in dots). Throws
// EmulatorError when FreeType cannot open the font or set the size.
TrueTypeText drawTrueType(std::string_view font, const std::vector<uint32_t> &characters, Scale size);

}  // namespace emulator
