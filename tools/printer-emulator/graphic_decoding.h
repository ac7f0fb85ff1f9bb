// The pictures of stored graphics as a printer decodes them: GRF rows (plain or in their
// compressed hexadecimal text), BMP, PCX and PNG files, and the Base64 text with its CRC-16
// that carries a PNG file in a download. Dots whose colour is dark are ink: a palette is
// always read, never a bit value taken for black. Each decoder throws GraphicError naming
// what is wrong with the data, a size that disagrees with the data included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

class GraphicError : public EmulatorError {
public:
    using EmulatorError::EmulatorError;
};

// Rows of `rowBytes` bytes, set bits ink: `rowBytes` × 8 dots wide.
Picture grfPicture(std::string_view rows, uint64_t rowBytes);

// GRF text as a download carries it: hexadecimal digits, each after an optional repeat count
// (G to Y count 1 to 19, g to z 20 to 400 in steps of 20, added up); "," fills the rest of
// the row with 0 and "!" with F; ":" repeats the previous row; blanks (space, CR, LF) are
// skipped. The text must make exactly `totalBytes` bytes: nothing but blanks may follow.
Picture grfTextPicture(std::string_view text, uint64_t totalBytes, uint64_t rowBytes);

// An uncompressed BMP file of 1, 4, 8, 24 or 32 bits a dot, bottom-up or top-down; its file
// size field must be the data's length.
Picture bmpPicture(std::string_view file);

// A run-length encoded PCX file: 1 bit a dot in 1 or 4 planes (palette in the header; a
// header whose first two colours are equal, as many one-bit writers leave it, means black
// and white), 8 bits in 1 plane (the 256-colour palette after the rows) or in 3 planes
// (RGB). Nothing but that palette may follow the rows.
Picture pcxPicture(std::string_view file);

// A PNG file of any colour type; transparent dots are blank.
Picture pngPicture(std::string_view file);

// The picture of graphic data in a stored format: "GRF" (decompressed rows, `rowBytes`
// bytes each), "BMP", "PCX" or "PNG".
Picture graphicPicture(std::string_view format, std::string_view data, uint64_t rowBytes = 0);

// The bytes of Base64 text followed by ":" and the four hexadecimal digits of the text's
// CRC-16/XMODEM, as a download carries them after ":B64:". Throws GraphicError for a
// character outside Base64, a missing CRC or one that does not match.
std::string decodeBase64WithCrc(std::string_view text);

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
uint16_t crc16Xmodem(std::string_view bytes);

}  // namespace emulator
