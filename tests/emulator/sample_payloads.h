// Small graphic and font files for downloads, made in the test. Graphic files are written
// here, apart from the printer's decoders, from pictures drawn as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator_test {

// A picture drawn as text: one string a row, "#" for ink, anything else blank.
using Art = std::vector<std::string>;
emulator::Picture pictureOf(const Art &art);

// A picture of width x height dots with a pattern that tells rows, columns and edges apart.
Art patternArt(uint32_t width, uint32_t height);

// A BMP file of the picture: `bits` 1, 4, 8 or 24 a dot; the palette holds black at entry
// 0 and white at 1 unless `whiteFirst`; rows bottom-up unless `topDown`.
struct BmpStyle {
    unsigned bits = 1;
    bool whiteFirst = false;
    bool topDown = false;
};
std::string bmpFile(const Art &art, BmpStyle style = {});

// A run-length encoded PCX file of the picture.
enum class PcxStyle {
    BlackFirst,    // 1 bit, the header's palette black then white
    WhiteFirst,    // 1 bit, white then black
    BlankPalette,  // 1 bit, the header's palette left zero
    Colours256,    // 8 bits, the palette after the rows (white at 0, black at 7)
    Rgb,           // 8 bits in three planes
};
std::string pcxFile(const Art &art, PcxStyle style = PcxStyle::BlackFirst);

// A PNG file of the picture: 1-bit grey, or 8-bit palette with black at entry 200.
std::string pngFile(const Art &art, bool palette = false);

// The picture's rows as GRF data: (width + 7) / 8 bytes a row, set bits ink.
std::string grfRows(const Art &art);

// A GRF graphic of two rows of two bytes: the compressed text and the rows it stands for.
struct GrfSample {
    std::string text;
    std::string rows;
    int32_t rowBytes;
};
GrfSample grfSample();

// A PNG file and the Base64 text with its CRC that carries it.
struct PngSample {
    std::string file;
    std::string text;
    int32_t rowBytes;
};
PngSample pngSample();

// A TrueType file's stand-in: bytes that the printer stores unread.
std::string trueTypeFile();

std::string base64(const std::string &bytes);
// Base64 text, ":" and its CRC as four upper-case hexadecimal digits.
std::string base64WithCrc(const std::string &bytes);

}  // namespace emulator_test
