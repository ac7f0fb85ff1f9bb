// PNG files through libpng: reading a graphic's picture, and writing a label as a 1-bit PNG.
#pragma once

#include <filesystem>
#include <string>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

// A 1-bit greyscale PNG of the picture, ink black, with its resolution in dots per inch.
// Throws EmulatorError when libpng fails.
std::string encodePng(const Picture &picture, unsigned dotsPerInch);

// Writes the bytes to a file through a temporary one beside it, so that the file appears
// whole or not at all. Throws EmulatorError naming the file and the cause.
void writeFileWhole(const std::filesystem::path &file, const std::string &bytes);

}  // namespace emulator
