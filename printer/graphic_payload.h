// The payload of a graphic download: the black-and-white picture in the download format the
// user chose, with the two numbers the language module writes into its header. The compression
// plug-in is loaded from the program folder for each preparation, whatever the format, and
// released at its end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "images/mono_image.h"
#include "platform/result.h"

namespace printer {

// The download formats the payload is prepared in. The modules name them in upper case, and
// only the exact name counts.
enum class GraphicFormat { Bmp, Grf, Png, Pcx };

std::optional<GraphicFormat> GraphicFormatNamed(std::u16string_view name);
std::u16string GraphicFormatName(GraphicFormat format);

struct GraphicPayload {
    std::vector<uint8_t> bytes;
    // GRF: the uncompressed rows' bytes and the bytes of a row. PNG: the PNG file's length and
    // the bytes of a packed row. BMP and PCX: 0 and 0.
    int32_t imageBytes = 0;
    int32_t rowBytes = 0;
};

// Raw monochrome rows: top row first, (width + 7) / 8 bytes each, the leftmost dot the most
// significant bit, a 1 bit black and the bits past the width 0.
struct RawRows {
    std::vector<uint8_t> rows;
    int32_t rowBytes = 0;
    int32_t height = 0;
};

// The rows of a one-bit BMP file, built in a buffer of their own. Refused (with the field that
// differs) unless the file is exactly the layout our writer makes: its header and size fields
// agree with the bytes there are, and its palette is black at entry 0 and white at entry 1.
platform::Result<RawRows> RawRowsOfBmp(std::span<const uint8_t> bmp);

// A copy of a one-bit BMP file whose row padding is cleared: in each row the last data byte
// keeps only the bits of dots, and the bytes up to the 4-byte stride are 0. The same checks as
// RawRowsOfBmp.
platform::Result<std::vector<uint8_t>> BmpWithClearedPadding(std::span<const uint8_t> bmp);

// The payload of the picture in `format` (a name the module offered): "GRF" the BMP's rows
// compressed by the plug-in, "PNG" the PNG file as Base64 with its CRC, "BMP" the BMP file with
// its padding cleared, "PCX" the PCX file. Fails, naming the cause, when the plug-in cannot be
// loaded from ProgramFolder (for every format), a procedure of it fails, the picture is empty
// or too large for the module's 32-bit sizes, or the format is none of the four.
platform::Result<GraphicPayload> PrepareGraphicPayload(const images::MonoImage &picture, std::u16string_view format,
                                                       const std::filesystem::path &programFolder);

}  // namespace printer
