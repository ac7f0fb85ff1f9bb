// What the graphic decoders share: colours as the printer sees them (a dot is ink when its
// colour is dark) and the size check before a picture is allocated.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb &) const = default;
};

// Dark: below half of full brightness, weighting the channels as the eye does.
inline bool isDark(Rgb colour) {
    return 299u * colour.red + 587u * colour.green + 114u * colour.blue < 128'000u;
}

// Which palette entries are ink.
inline std::vector<bool> inkEntries(const std::vector<Rgb> &palette) {
    std::vector<bool> ink;
    ink.reserve(palette.size());
    for (const Rgb &colour : palette) ink.push_back(isDark(colour));
    return ink;
}

// A blank picture of the size a graphic's header gives; throws GraphicError when the printer
// would not draw one that large.
Picture sizedPicture(uint64_t width, uint64_t height);

}  // namespace emulator
