// PCX files: a 128-byte header, rows of run-length encoded bytes (a byte of 0xC0 or above
// counts the next byte's repeats in its low six bits), and for 256-colour files 0x0C and the
// palette.
#include "tools/printer-emulator/graphic_decoding.h"
#include "tools/printer-emulator/graphic_reading.h"
#include "tools/printer-emulator/payload_codecs.h"

namespace emulator {
namespace {

// Turns a PCX file into a Picture of dark dots. pcxPicture checks the header, and expandRuns
// undoes the run coding of every scan line after the 128-byte header and reports where the runs
// stopped. That end offset decides what must follow the rows: the 256-entry palette or nothing at
// all. Colours come from that trailing palette, from the 16 entries in the header, or straight
// from three 8-bit planes, and a dot is set when its colour counts as dark. Rows keep their
// padding, so plane p of a row starts at p times the line length.
constexpr size_t kHeader = 128;
// The header's 16-colour palette starts here and spans 48 bytes, inside the 128-byte header, so
// reading it needs no length check.
constexpr size_t kHeaderPalette = 16;
constexpr size_t kPalette = 769;  // 0x0C and 256 RGB entries

// Reads three bytes as red, green and blue; callers keep `at + 2` inside the data.
Rgb colourAt(std::string_view bytes, size_t at) {
    return {uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])};
}

// The decoded rows: `total` bytes, or GraphicError when the runs end early or overshoot.
std::string expandRuns(std::string_view file, uint64_t total, size_t &end) {
    // Two bytes make at most 63: a header asking for more than that cannot be met.
    if (total > uint64_t(file.size()) * 32)
        throw GraphicError("the PCX rows need " + std::to_string(total) + " bytes, more than the file can hold");
    std::string bytes;
    // The bound above keeps this reservation within 32 times the file's size.
    bytes.reserve(size_t(total));
    // Runs start right after the fixed header; `end` later reports the first byte not consumed, so
    // the caller can check what follows the rows.
    size_t at = kHeader;
    while (bytes.size() < total) {
        if (at >= file.size())
            throw GraphicError("the PCX rows end after " + std::to_string(bytes.size()) + " of their " +
                               std::to_string(total) + " bytes");
        const auto byte = static_cast<uint8_t>(file[at]);
        // A byte 0xC3 followed by 0x55 appends three 0x55 bytes; 0xC0 repeats nothing but still
        // takes two bytes.
        if (byte >= 0xC0) {
            if (at + 1 >= file.size()) throw GraphicError("the PCX rows end inside a run");
            const size_t run = byte & 0x3F;
            // No run may spill past `total`, so the rows end exactly at `total` bytes and nothing
            // after them is consumed.
            if (bytes.size() + run > total) throw GraphicError("a PCX run goes past the last row");
            bytes.append(run, file[at + 1]);
            at += 2;
        } else {
            bytes.push_back(char(byte));
            at += 1;
        }
    }
    end = at;
    return bytes;
}

}  // namespace

Picture pcxPicture(std::string_view file) {
    if (file.size() < kHeader || static_cast<uint8_t>(file[0]) != 0x0A || file[2] != 1)
        throw GraphicError("the graphic is not a run-length encoded PCX file");
    // Bits per dot and the plane count sit at offsets 3 and 65. The corners at offsets 4 to 11 are
    // inclusive, so xMin 0 and xMax 99 give 100 dots.
    const unsigned bits = static_cast<uint8_t>(file[3]);
    const unsigned planes = static_cast<uint8_t>(file[65]);
    const uint32_t xMin = le16(file, 4), yMin = le16(file, 6), xMax = le16(file, 8), yMax = le16(file, 10);
    // Bytes in one plane of one scan line, padding included; it may be more than the width needs.
    const uint32_t lineBytes = le16(file, 66);
    const bool headerColours = bits == 1 && (planes == 1 || planes == 4);
    const bool paletteColours = bits == 8 && planes == 1;
    const bool rgb = bits == 8 && planes == 3;
    if (!headerColours && !paletteColours && !rgb)
        throw GraphicError("the PCX file has " + std::to_string(bits) + " bits a dot in " + std::to_string(planes) +
                           " planes; this printer reads 1 bit in 1 or 4 planes and 8 bits in 1 or 3");
    if (xMax < xMin || yMax < yMin) throw GraphicError("the PCX header describes no dots");
    const uint64_t width = uint64_t(xMax) - xMin + 1, height = uint64_t(yMax) - yMin + 1;
    // Each plane line must hold every dot: 100 one-bit dots need 100 bits, so lineBytes 13 (104
    // bits) passes and 12 (96 bits) fails.
    if (uint64_t(lineBytes) * 8 < width * bits) throw GraphicError("the PCX rows are narrower than the picture");
    Picture picture = sizedPicture(width, height);

    size_t end = 0;
    // All planes of a row are stored one after another, so 80 bytes a plane in 4 planes make 320
    // bytes a row.
    const uint64_t scanLine = uint64_t(lineBytes) * planes;
    const std::string rows = expandRuns(file, scanLine * height, end);
    std::vector<bool> ink;
    if (paletteColours) {
        // The palette must be exactly the last 769 bytes: any byte between the rows and the 0x0C
        // marker, or after the palette, is refused.
        if (file.size() - end != kPalette || static_cast<uint8_t>(file[end]) != 0x0C)
            throw GraphicError("the 256-colour palette does not follow the PCX rows (" +
                               std::to_string(file.size() - end) + " bytes follow them)");
        std::vector<Rgb> palette;
        for (size_t i = 0; i < 256; ++i) palette.push_back(colourAt(file, end + 1 + i * 3));
        // inkEntries gives one dark-or-not flag per palette entry; a dot's byte indexes it
        // directly.
        ink = inkEntries(palette);
    } else {
        if (file.size() != end)
            throw GraphicError(std::to_string(file.size() - end) + " bytes follow the PCX rows");
        if (headerColours) {
            std::vector<Rgb> palette;
            for (size_t i = 0; i < 16; ++i) palette.push_back(colourAt(file, kHeaderPalette + i * 3));
            // One-bit writers often leave the header's palette empty: black and white then.
            if (planes == 1 && palette[0] == palette[1]) palette[0] = Rgb{}, palette[1] = Rgb{255, 255, 255};
            ink = inkEntries(palette);
        }
    }

    for (uint32_t y = 0; y < picture.height(); ++y) {
        // Each row is cut from the expanded data by scanLine, so padding bytes past the width are
        // never read as dots.
        const std::string_view line = std::string_view(rows).substr(size_t(y * scanLine), size_t(scanLine));
        for (uint32_t x = 0; x < picture.width(); ++x) {
            bool dark = false;
            if (rgb) {
                // The red, green and blue planes start at 0, lineBytes and twice lineBytes within
                // the row; the width check keeps x below lineBytes.
                dark = isDark({uint8_t(line[x]), uint8_t(line[lineBytes + x]), uint8_t(line[2 * size_t(lineBytes) + x])});
            } else if (paletteColours) {
                dark = ink[static_cast<uint8_t>(line[x])];
            } else {
                unsigned index = 0;
                for (unsigned plane = 0; plane < planes; ++plane) {
                    // Plane p gives bit p of the colour index, taken from the dot's bit in that
                    // plane's byte, with the leftmost dot in the top bit: for x = 10 this is byte
                    // 1, bit 5.
                    const auto byte = static_cast<uint8_t>(line[size_t(plane) * lineBytes + x / 8]);
                    index |= ((byte >> (7 - x % 8)) & 1u) << plane;
                }
                // With four planes the index reaches at most 15, and with one plane 1, both within
                // the 16 header entries.
                dark = ink[index];
            }
            if (dark) picture.set(x, y);
        }
    }
    return picture;
}

}  // namespace emulator
