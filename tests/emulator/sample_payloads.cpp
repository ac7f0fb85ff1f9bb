/*
 * Builds small graphic files byte by byte from Art pictures, so decoders can be checked against
 * input made without them. put16 and put32 write the little-endian fields that BMP and PCX headers
 * use, and putBig32 writes PNG's big-endian ones. packedRows turns Art into one-bit rows, which
 * PCX, PNG and GRF all share. pcxRuns and pngChunk wrap those rows in each format's encoding.
 * Base64 text with a trailing CRC carries a PNG for pngSample.
 */
#include "tests/emulator/sample_payloads.h"

#include <zlib.h>

#include <cstdio>

#include "tools/printer-emulator/graphic_decoding.h"

namespace emulator_test {
namespace {

// Writes the low 16 bits low byte first; put32 writes two of these, so both are little-endian.
void put16(std::string &out, uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put32(std::string &out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Most significant byte first, the order of PNG's chunk lengths, sizes and CRCs.
void putBig32(std::string &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((value >> shift) & 0xFF));
}

// Width comes from the first row only: through inkAt, a shorter row reads blank past its end, and
// a longer row's extra dots are never read.
uint32_t widthOf(const Art &art) { return art.empty() ? 0 : uint32_t(art[0].size()); }
bool inkAt(const Art &art, size_t x, size_t y) { return x < art[y].size() && art[y][x] == '#'; }

// Packed rows of one bit a dot, the bit `inkBit` for ink and the other for blank, padded
// with 0 bits to `stride` bytes.
std::string packedRows(const Art &art, bool inkBit, size_t stride) {
    std::string rows;
    for (size_t y = 0; y < art.size(); ++y) {
        std::string row(stride, '\0');
        // The stride must be at least (width + 7) / 8. Bit 7 of byte 0 is the leftmost dot, so x =
        // 10 sets 0x20 in byte 1. With inkBit false, blanks get the 1 bits and ink stays 0.
        for (size_t x = 0; x < widthOf(art); ++x)
            if (inkAt(art, x, y) == inkBit) row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
        rows += row;
    }
    return rows;
}

// Runs of equal bytes, as PCX writes them.
std::string pcxRuns(const std::string &bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 63) ++run;
        // A lone byte of 0xC0 or more would read as a count, so it goes out as a run of one: 0xC5
        // becomes 0xC1 0xC5.
        if (run > 1 || uint8_t(bytes[i]) >= 0xC0) {
            out.push_back(char(0xC0 | run));
            out.push_back(bytes[i]);
        } else {
            out.push_back(bytes[i]);
        }
        i += run;
    }
    return out;
}

// Each chunk is its length, the four-letter type, the data, and a zlib CRC-32 taken over the type
// and the data but not the length.
void pngChunk(std::string &png, const char *type, const std::string &data) {
    putBig32(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    putBig32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()))));
}

}  // namespace

// The picture takes its size from the first row and the row count; each '#' within that width
// becomes a set dot.
emulator::Picture pictureOf(const Art &art) {
    emulator::Picture picture(widthOf(art), uint32_t(art.size()));
    for (size_t y = 0; y < art.size(); ++y)
        for (size_t x = 0; x < widthOf(art); ++x)
            if (inkAt(art, x, y)) picture.set(uint32_t(x), uint32_t(y));
    return picture;
}

// The top row and left column are ink, and so is every dot where 7x + 3y is a multiple of 5: (1,1)
// gives 10 and is ink, while (2,1) gives 17 and is blank. A zero width or height gives empty rows.
Art patternArt(uint32_t width, uint32_t height) {
    Art art(height, std::string(width, '.'));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (x == 0 || y == 0 || (x * 7 + y * 3) % 5 == 0) art[y][x] = '#';
    return art;
}

std::string bmpFile(const Art &art, BmpStyle style) {
    const uint32_t width = widthOf(art), height = uint32_t(art.size());
    // Depths of 8 or less get a palette of 2^bits entries, 2 for 1 bit and 16 for 4; 24 bits has
    // none.
    const uint32_t colours = style.bits <= 8 ? 1u << style.bits : 0;
    // Rows pad to a multiple of four bytes: 13 dots at 4 bits take 52 bits, rounded up to 64, so 8
    // bytes.
    const uint32_t stride = (width * style.bits + 31) / 32 * 4;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry.
    const uint32_t offset = 54 + colours * 4;
    std::string file = "BM";
    put32(file, offset + stride * height);
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, width);
    // A negative height, stored as its two's complement, tells a reader the rows run top-down.
    put32(file, style.topDown ? uint32_t(-int32_t(height)) : height);
    put16(file, 1);
    put16(file, style.bits);
    // No compression, then the image size and the two resolution fields.
    put32(file, 0);
    put32(file, stride * height);
    put32(file, 2835);
    put32(file, 2835);
    put32(file, colours);
    put32(file, 0);
    // The ink colour sits at entry 0, or 1 when white is first; the other entries are light.
    const uint32_t inkEntry = style.whiteFirst ? 1 : 0;
    // Entries are stored blue, green, red, reserved. The light entries differ from each other in
    // their first byte, so no two are alike.
    for (uint32_t i = 0; i < colours; ++i) put32(file, i == inkEntry ? 0x00000000 : 0x00FFFFFF - i);
    for (uint32_t i = 0; i < height; ++i) {
        // Bottom-up files store the last art row first: with height 6, file row 0 is art row 5.
        const size_t y = style.topDown ? i : height - 1 - i;
        std::string row(stride, '\0');
        for (uint32_t x = 0; x < width; ++x) {
            // Blank dots take whichever of entries 0 and 1 the ink did not.
            const uint32_t index = inkAt(art, x, y) ? inkEntry : (inkEntry == 0 ? 1 : 0);
            // At 24 bits each dot is three equal bytes, 0 for ink and 0xFF for blank, so the
            // palette plays no part.
            if (style.bits == 24) {
                const char level = inkAt(art, x, y) ? '\0' : '\xFF';
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = level;
            } else {
                const uint32_t bit = x * style.bits;
                // Dots fill each byte from its high bits. At 4 bits, x = 3 starts at bit 12, which
                // is byte 1, shifted by 8 - 4 - 4 = 0 into the low nibble.
                row[bit / 8] = char(uint8_t(row[bit / 8]) | (index << (8 - style.bits - bit % 8)));
            }
        }
        file += row;
    }
    return file;
}

std::string pcxFile(const Art &art, PcxStyle style) {
    const uint32_t width = widthOf(art), height = uint32_t(art.size());
    // Eight bits per dot for the 256-colour and RGB styles; all others use one bit.
    const bool eight = style == PcxStyle::Colours256 || style == PcxStyle::Rgb;
    const uint32_t planes = style == PcxStyle::Rgb ? 3 : 1;
    // Line lengths are even: 13 dots take 14 bytes at 8 bits, or 2 bytes at 1 bit.
    const uint32_t lineBytes = eight ? (width + 1) / 2 * 2 : (width + 15) / 16 * 2;
    std::string file(128, '\0');
    // The fixed 128-byte header holds the maker byte, version 5, run-length encoding and bits per
    // dot. It then holds the last column and row, both inclusive, so a 13-dot width stores 12.
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = eight ? 8 : 1;
    auto set16 = [&](size_t at, uint32_t value) {
        file[at] = char(value & 0xFF);
        file[at + 1] = char(value >> 8);
    };
    set16(8, width - 1);
    set16(10, height - 1);
    set16(12, 200);
    set16(14, 200);
    // Only the first two entries of the 16-colour header palette at offset 16 are filled; the
    // other styles leave it zero.
    if (style == PcxStyle::BlackFirst) file.replace(16, 6, "\0\0\0\xFF\xFF\xFF", 6);
    if (style == PcxStyle::WhiteFirst) file.replace(16, 6, "\xFF\xFF\xFF\0\0\0", 6);
    file[65] = char(planes);
    set16(66, lineBytes);
    set16(68, 1);
    std::string rows;
    if (!eight) {
        // With WhiteFirst, ink is a 1 bit pointing at entry 1, which is black; with the other
        // 1-bit styles, ink is a 0 bit.
        rows = packedRows(art, style == PcxStyle::WhiteFirst, lineBytes);
    } else {
        // Each line repeats per plane. Ink is index 7 (black in the trailing palette) or level
        // 0x10 in every RGB plane, against 0xF0 for blank. The pad byte past an odd width is
        // blank.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t plane = 0; plane < planes; ++plane)
                for (uint32_t x = 0; x < lineBytes; ++x) {
                    const bool ink = x < width && inkAt(art, x, y);
                    rows.push_back(style == PcxStyle::Rgb ? (ink ? '\x10' : '\xF0') : (ink ? '\x07' : '\x00'));
                }
    }
    // All rows are run-length encoded as one stream, so a run can carry on from one line into the
    // next.
    file += pcxRuns(rows);
    if (style == PcxStyle::Colours256) {
        // 0x0C marks the 256-entry palette after the data; entry 7 is black and every other entry
        // white.
        file.push_back('\x0C');
        for (int i = 0; i < 256; ++i) file += i == 7 ? std::string(3, '\0') : std::string(3, '\xFF');
    }
    return file;
}

std::string pngFile(const Art &art, bool palette) {
    const uint32_t width = widthOf(art), height = uint32_t(art.size());
    std::string header;
    putBig32(header, width);
    putBig32(header, height);
    header.push_back(palette ? 8 : 1);          // bit depth
    header.push_back(palette ? 3 : 0);          // colour type: palette or grey
    // Compression, filter and interlace methods, all 0.
    header += std::string("\0\0\0", 3);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back('\0');  // no filter
        if (palette) {
            // Palette dots are indices, 200 for ink and 0 for blank; the PLTE chunk below makes
            // 200 black and every other entry white.
            for (uint32_t x = 0; x < width; ++x) raw.push_back(inkAt(art, x, y) ? char(200) : char(0));
        } else {
            const std::string row = packedRows(Art{art[y]}, false, (width + 7) / 8);
            raw += row;  // grey 0 is black: ink is a 0 bit
        }
    }
    // compress writes the zlib stream that IDAT carries into a buffer of compressBound's
    // worst-case size. Afterwards, size holds the real length used to trim it.
    uLongf size = compressBound(uLong(raw.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef *>(compressed.data()), &size, reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()));
    compressed.resize(size);
    // The fixed PNG signature comes before the chunks.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    pngChunk(png, "IHDR", header);
    if (palette) {
        std::string entries;
        for (int i = 0; i < 256; ++i) entries += i == 200 ? std::string(3, '\0') : std::string(3, '\xFF');
        pngChunk(png, "PLTE", entries);
    }
    pngChunk(png, "IDAT", compressed);
    // IEND carries no data but still gets its length and CRC.
    pngChunk(png, "IEND", "");
    return png;
}

std::string grfRows(const Art &art) { return packedRows(art, true, (widthOf(art) + 7) / 8); }

GrfSample grfSample() {
    // "F", then three zeros from a repeat count ("I" = 3), then ":" repeats the row.
    return {"FI0\r\n:", std::string("\xF0\x00\xF0\x00", 4), 2};
}

// Each three bytes become four six-bit digits. A final group of two bytes gives three digits and
// one '=', and a group of one byte gives two digits and two '='.
std::string base64(const std::string &bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t block = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) block |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) block |= uint32_t(uint8_t(bytes[i + 2]));
        text.push_back(digits[(block >> 18) & 63]);
        text.push_back(digits[(block >> 12) & 63]);
        text.push_back(i + 1 < bytes.size() ? digits[(block >> 6) & 63] : '=');
        text.push_back(i + 2 < bytes.size() ? digits[block & 63] : '=');
    }
    return text;
}

std::string base64WithCrc(const std::string &bytes) {
    const std::string text = base64(bytes);
    char crc[5];
    // The CRC is taken over the Base64 text, not the bytes. The five-byte buffer holds its four
    // digits and the terminator.
    std::snprintf(crc, sizeof crc, "%04X", unsigned(emulator::crc16Xmodem(text)));
    return text + ":" + crc;
}

PngSample pngSample() {
    // 12 dots wide at 1 bit gives 2 bytes a row, the rowBytes returned with the sample.
    const Art art = patternArt(12, 5);
    const std::string file = pngFile(art);
    return {file, base64WithCrc(file), 2};
}

std::string trueTypeFile() {
    // Six leading bytes, followed by the bytes 0 to 199 in order.
    std::string file("\x00\x01\x00\x00\x00\x04", 6);
    for (int i = 0; i < 200; ++i) file.push_back(char(i));
    return file;
}

}  // namespace emulator_test
