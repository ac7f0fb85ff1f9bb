// What the renderer does with pictures: magnify by whole factors, turn by quarter turns,
// invert, and draw one onto another.
#pragma once

#include <cstdint>

#include "tools/printer-emulator/label_job.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

// Each dot becomes `across` × `down` dots. Throws EmulatorError beyond a picture's limits.
Picture magnified(const Picture &picture, uint32_t across, uint32_t down);

// The picture turned clockwise; a quarter turn swaps width and height.
Picture turned(const Picture &picture, Turn turn);

void invert(Picture &picture);

// Adds the ink of `field` to `label` with the field's top left corner at (left, top); what
// falls outside the label is cut off.
void drawOnto(Picture &label, const Picture &field, int64_t left, int64_t top);

}  // namespace emulator
