// The glyphs of a bitmap font as the printer stored it, read back by the test from the font's
// own data in its language's layout, and the labels built from them that a test print must
// give.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator_test {

// The glyph of a code: its width × the font's cell height; empty when the font lacks it.
std::optional<emulator::Picture> storedGlyph(const emulator::StoredObject &font, uint32_t code);

// The glyphs of the codes side by side at their widths.
emulator::Picture glyphRun(const emulator::StoredObject &font, const std::vector<uint32_t> &codes);

// The cell of the font's header: width and height.
std::pair<uint32_t, uint32_t> storedCell(const emulator::StoredObject &font);

// A blank label of the emulator's default size with `field` drawn at (left, top).
emulator::Picture labelWith(const emulator::Picture &field, int64_t left, int64_t top, uint32_t width = 812,
                            uint32_t height = 1218);

// The picture turned clockwise by quarter turns (0 to 3).
emulator::Picture turnedClockwise(const emulator::Picture &picture, int quarters);

// Each dot made `across` × `down` dots.
emulator::Picture scaledBy(const emulator::Picture &picture, uint32_t across, uint32_t down);

// The ink's bounding box: left, top, right and bottom (exclusive); empty for a blank picture.
struct Box {
    uint32_t left, top, right, bottom;
};
std::optional<Box> inkBox(const emulator::Picture &picture);

}  // namespace emulator_test

namespace emulator {
// For test messages: the size, the ink and where it lies.
void PrintTo(const Picture &picture, std::ostream *out);
}  // namespace emulator
