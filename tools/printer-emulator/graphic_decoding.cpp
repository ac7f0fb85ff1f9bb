/*
 * Turns graphic downloads into a `Picture` of dark dots. GRF rows are copied unchanged; GRF text
 * is decoded and checked for data past its declared length. BMP headers are validated and each
 * pixel is mapped to ink through its palette or its colour, while PCX and PNG go to their own
 * readers. `sizedPicture` applies the common size limit, and every failure is thrown as a
 * `GraphicError` whose message gives the numbers involved. A CRC-16/XMODEM check guards Base64
 * payloads that end in ":XXXX".
 */
#include "tools/printer-emulator/graphic_decoding.h"

#include <algorithm>
#include <cstdio>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/graphic_reading.h"
#include "tools/printer-emulator/payload_codecs.h"

namespace emulator {
namespace {

std::string count(uint64_t value, std::string_view unit) { return std::to_string(value) + " " + std::string(unit); }

}  // namespace

Picture sizedPicture(uint64_t width, uint64_t height) {
    // Each side must be at most 65535. Because both are checked first, the product cannot overflow
    // before it is compared with `kLargestDots`.
    if (width > 65535 || height > 65535 || width * height > Picture::kLargestDots)
        throw GraphicError("a graphic of " + std::to_string(width) + " x " + std::to_string(height) +
                           " dots is larger than this printer draws");
    return Picture(uint32_t(width), uint32_t(height));
}

Picture grfPicture(std::string_view rows, uint64_t rowBytes) {
    // Zero is refused before the modulo below, which would otherwise divide by zero.
    if (rowBytes == 0) throw GraphicError("the graphic has 0 bytes per row");
    // The widest row is 8191 bytes, which is 65528 dots.
    if (rowBytes > 65535 / 8) throw GraphicError("rows of " + count(rowBytes, "bytes") + " are wider than this printer draws");
    if (rows.size() % rowBytes != 0)
        throw GraphicError("the graphic's " + count(rows.size(), "bytes") + " are not whole rows of " +
                           count(rowBytes, "bytes"));
    // Empty data passes the whole-rows test, so it is caught here; 300 bytes at 30 a row would
    // give 240 x 10 dots.
    if (rows.empty()) throw GraphicError("the graphic has no dots");
    Picture picture = sizedPicture(rowBytes * 8, rows.size() / rowBytes);
    std::copy(rows.begin(), rows.end(), picture.rows().begin());
    return picture;
}

Picture grfTextPicture(std::string_view text, uint64_t totalBytes, uint64_t rowBytes) {
    // The size is checked before decoding, so an oversized download is never decoded.
    if (totalBytes > Picture::kLargestDots / 8)
        throw GraphicError("a graphic of " + count(totalBytes, "bytes") + " is larger than this printer draws");
    GrfDecoding decoded = decodeGrf(text, totalBytes, rowBytes, true);
    if (decoded.status != GrfDecoding::Status::Complete) throw GraphicError(decoded.problem);
    // Anything after the declared bytes that still reads as graphic data is refused.
    if (grfDataFollows(text.substr(decoded.consumed), true) == true)
        throw GraphicError("the graphic data goes on past its " + count(totalBytes, "bytes"));
    return grfPicture(decoded.rows, rowBytes);
}

Picture bmpPicture(std::string_view file) {
    // 54 bytes is the 14-byte file header plus a 40-byte info header, the smallest layout read
    // here.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') throw GraphicError("the graphic is not a BMP file");
    // The size field in the file header must equal the data's length exactly.
    if (le32(file, 2) != file.size())
        throw GraphicError("the BMP file header gives " + count(le32(file, 2), "bytes") + ", the graphic holds " +
                           count(file.size(), "bytes"));
    // Fields of the info header: pixel offset, header size, width, height, bits per pixel and
    // compression; planes is at offset 26.
    const uint32_t pixelsAt = le32(file, 10);
    const uint32_t infoSize = le32(file, 14);
    const auto width = static_cast<int32_t>(le32(file, 18));
    const auto height = static_cast<int32_t>(le32(file, 22));
    const uint32_t bits = le16(file, 28);
    const uint32_t compression = le32(file, 30);
    // The info header must be at least 40 bytes and the dots must start after the headers and
    // inside the file; the sum is taken in 64 bits.
    if (infoSize < 40 || uint64_t(14) + infoSize > pixelsAt || pixelsAt > file.size())
        throw GraphicError("the BMP headers do not lead to the dots");
    if (le16(file, 26) != 1 || compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        throw GraphicError("the BMP file is compressed or has " + count(bits, "bits") + " a dot; this printer reads "
                           "uncompressed files of 1, 4, 8, 24 or 32 bits");
    if (width <= 0 || height == 0 || height == INT32_MIN) throw GraphicError("the BMP file has no dots");
    // A negative height means the rows are stored top-down.
    const uint64_t rowsHigh = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
    // Rows are padded to 4 bytes; 10 dots at 1 bit take 4 bytes, and at 24 bits take 32 bytes.
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    if (pixelsAt + stride * rowsHigh > file.size())
        throw GraphicError("the BMP dots need " + count(pixelsAt + stride * rowsHigh, "bytes") + ", the file holds " +
                           count(file.size(), "bytes"));

    std::vector<bool> ink;
    if (bits <= 8) {
        const uint32_t used = le32(file, 46);
        // A used count of 0 means a full palette, such as 256 entries at 8 bits.
        const uint64_t entries = used == 0 ? uint64_t(1) << bits : used;
        // Palette entries take 4 bytes each and sit right after the info header, before the dots.
        if (entries > (uint64_t(1) << bits) || 14 + infoSize + entries * 4 > pixelsAt)
            throw GraphicError("the BMP palette does not fit before the dots");
        std::vector<Rgb> palette;
        for (uint64_t i = 0; i < entries; ++i) {
            const size_t at = 14 + infoSize + size_t(i) * 4;
            // Entries are stored blue, green, red; they are reordered to red, green, blue.
            palette.push_back({uint8_t(file[at + 2]), uint8_t(file[at + 1]), uint8_t(file[at])});
        }
        ink = inkEntries(palette);
    }
    Picture picture = sizedPicture(uint64_t(width), rowsHigh);
    for (uint32_t y = 0; y < picture.height(); ++y) {
        // With a positive height the last stored row is the top, so y = 0 reads the final row.
        const size_t row = pixelsAt + size_t((height < 0 ? y : rowsHigh - 1 - y) * stride);
        for (uint32_t x = 0; x < picture.width(); ++x) {
            bool dark = false;
            if (bits <= 8) {
                // Pixels of 1, 4 or 8 bits are packed high bits first; at 4 bits, x = 3 is the low
                // nibble of byte 1.
                const auto byte = static_cast<uint8_t>(file[row + size_t(x) * bits / 8]);
                const unsigned shift = 8 - bits - (x * bits) % 8;
                const unsigned index = (byte >> shift) & ((1u << bits) - 1);
                // An index past a short palette is refused.
                if (index >= ink.size())
                    throw GraphicError("a BMP dot names palette entry " + std::to_string(index) + " of " +
                                       std::to_string(ink.size()));
                dark = ink[index];
            } else {
                // 24- and 32-bit pixels are stored blue, green, red; the fourth byte of a 32-bit
                // pixel is not read.
                const size_t at = row + size_t(x) * (bits / 8);
                dark = isDark({uint8_t(file[at + 2]), uint8_t(file[at + 1]), uint8_t(file[at])});
            }
            if (dark) picture.set(x, y);
        }
    }
    return picture;
}

// Format names match exactly as written; `rowBytes` is used only for GRF.
Picture graphicPicture(std::string_view format, std::string_view data, uint64_t rowBytes) {
    if (format == "GRF") return grfPicture(data, rowBytes);
    if (format == "BMP") return bmpPicture(data);
    if (format == "PCX") return pcxPicture(data);
    if (format == "PNG") return pngPicture(data);
    throw GraphicError("this printer draws no graphics of the format \"" + std::string(format) + "\"");
}

// Uses the polynomial 0x1021 with a starting value of 0, high bit first and no final XOR.
uint16_t crc16Xmodem(std::string_view bytes) {
    uint16_t crc = 0;
    for (char c : bytes) {
        crc = static_cast<uint16_t>(crc ^ (static_cast<uint8_t>(c) << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string decodeBase64WithCrc(std::string_view text) {
    // Splits at the last colon; the text after it must be exactly four characters, so the length
    // from the colon is 5.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) throw GraphicError("no CRC follows the Base64 text");
    const std::string_view base64 = text.substr(0, colon);
    const std::optional<uint64_t> crc = text.size() - colon == 5 ? hexValue(text.substr(colon + 1)) : std::nullopt;
    if (!crc) throw GraphicError("the CRC after the Base64 text is not four hexadecimal digits");
    // The CRC covers the Base64 text itself, not the decoded bytes.
    if (*crc != crc16Xmodem(base64)) {
        char expected[5];
        // The computed CRC is shown as four uppercase hexadecimal digits.
        std::snprintf(expected, sizeof expected, "%04X", unsigned(crc16Xmodem(base64)));
        throw GraphicError("the CRC of the Base64 text is " + std::string(expected) + ", the download gives " +
                           std::string(text.substr(colon + 1)));
    }
    std::optional<std::string> bytes = decodeBase64(base64);
    if (!bytes) throw GraphicError("the Base64 text holds a character outside Base64");
    return std::move(*bytes);
}

}  // namespace emulator
