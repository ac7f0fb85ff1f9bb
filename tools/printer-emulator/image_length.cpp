/*
 * Works out, from the start of a download, how many bytes a BMP or PCX file takes. For BMP it
 * reads the header's size field. For PCX it walks the run-length rows until they make the byte
 * count the header implies, then adds the trailing palette when there is one. Each result is a
 * known length, a problem, or a request for at least `need` bytes before asking again.
 */
#include "tools/printer-emulator/image_length.h"

#include "tools/printer-emulator/payload_codecs.h"

namespace emulator {
namespace {

constexpr size_t kPcxHeader = 128;
constexpr size_t kPcxPalette = 769;  // 0x0C and 256 RGB entries
// Caps the decoded size a PCX header may announce, which bounds how far the walk below may read.
constexpr uint64_t kLargestImage = uint64_t(1) << 30;

FileLength invalid(std::string problem) {
    FileLength length;
    length.status = FileLength::Status::Invalid;
    length.problem = std::move(problem);
    return length;
}

FileLength known(uint64_t bytes) {
    FileLength length;
    length.status = FileLength::Status::Known;
    length.bytes = bytes;
    return length;
}

FileLength needMore(size_t bytes) {
    FileLength length;
    length.need = bytes;
    return length;
}

}  // namespace

FileLength bmpFileLength(std::string_view data) {
    // Six bytes hold the "BM" signature and the 32-bit little-endian file size at offset 2.
    if (data.size() < 6) return needMore(6);
    if (data[0] != 'B' || data[1] != 'M') return invalid("the graphic is not a BMP file");
    const uint32_t size = le32(data, 2);
    // 54 bytes is the smallest BMP: a 14-byte file header and a 40-byte info header.
    if (size < 54) return invalid("the BMP file header gives a size of " + std::to_string(size));
    return known(size);
}

FileLength pcxFileLength(std::string_view data) {
    if (data.size() < kPcxHeader) return needMore(kPcxHeader);
    if (static_cast<unsigned char>(data[0]) != 0x0A || data[2] != 1) return invalid("the graphic is not a PCX file");
    const unsigned bitsPerPixel = static_cast<unsigned char>(data[3]);
    const unsigned planes = static_cast<unsigned char>(data[65]);
    const uint32_t xMin = le16(data, 4), yMin = le16(data, 6), xMax = le16(data, 8), yMax = le16(data, 10);
    const uint32_t bytesPerLine = le16(data, 66);
    if (xMax < xMin || yMax < yMin || planes == 0 || bytesPerLine == 0)
        return invalid("the PCX header describes no image");
    // The bounds are inclusive: 80 bytes a line in 1 plane over rows 0 to 99 gives 80 × 1 × 100 =
    // 8000 decoded bytes.
    const uint64_t decoded = uint64_t(bytesPerLine) * planes * (yMax - yMin + 1);
    if (decoded > kLargestImage) return invalid("the PCX image is too large");

    uint64_t produced = 0;
    size_t at = kPcxHeader;
    while (produced < decoded) {
        // Asks for one byte past what is there, because the end of the rows cannot be known before
        // their bytes arrive.
        if (at >= data.size()) return needMore(data.size() + 1);
        const auto byte = static_cast<unsigned char>(data[at]);
        // A byte with both top bits set is a run of the next byte, with its count in the low six
        // bits: 0xC5 0xFF makes five bytes. A run may overshoot `decoded`, and the walk still ends
        // after it.
        if (byte >= 0xC0) {
            if (at + 1 >= data.size()) return needMore(at + 2);
            produced += byte & 0x3F;
            at += 2;
        } else {
            produced += 1;
            at += 1;
        }
    }
    // Only a version 5 header with 8 bits in 1 plane has the 256-colour palette after the rows.
    const bool palette = static_cast<unsigned char>(data[1]) == 5 && bitsPerPixel == 8 && planes == 1;
    return known(at + (palette ? kPcxPalette : 0));
}

}  // namespace emulator
