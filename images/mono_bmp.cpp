/*
 * Converts a MonoImage (rows top first, 1 for ink) to and from the bytes of a one-bit BMP file.
 * EncodeMonoBmp sizes the whole file first, writes the headers and palette into a zeroed buffer,
 * then copies each row inverted into its bottom-first slot. ReadMonoBmp checks every header field
 * against the buffer before it copies rows back the same way. Both clear the bits of a row's last
 * byte past the width.
 */
#include "images/mono_bmp.h"

#include <cstdint>
#include <string>

#include "images/image_error.h"

namespace images {
namespace {

constexpr std::uint32_t kInfoHeaderBytes = 40;

// Little-endian, low byte first, which is how BMP fields are stored.
void Put16(std::uint8_t *at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::uint8_t *at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}
// Callers must know that bytes at through at + 1 (at + 3 for Get32) lie in the file.
std::uint32_t Get16(std::span<const std::uint8_t> file, std::size_t at) { return file[at] | (std::uint32_t{file[at + 1]} << 8); }
std::uint32_t Get32(std::span<const std::uint8_t> file, std::size_t at) { return Get16(file, at) | (Get16(file, at + 2) << 16); }

// The mask of the pixels a row's last byte holds: the (width mod 8) highest bits, all for 0.
std::uint8_t LastByteMask(int width) { return static_cast<std::uint8_t>(0xFF00u >> (width % 8 == 0 ? 8 : width % 8)); }

[[noreturn]] void Refuse(const std::string &what) {
    throw DamagedImageError("the BMP file is not a one-bit picture of the expected layout: " + what);
}

void Expect(bool ok, const char *field, std::uint64_t value) {
    if (!ok) Refuse(std::string(field) + " is " + std::to_string(value));
}

}  // namespace

std::vector<std::uint8_t> EncodeMonoBmp(const MonoImage &image) {
    // The size check lets row(y) be read for every y below.
    if (image.width < 1 || image.height < 1 || image.rows.size() < image.rowBytes() * std::size_t(image.height))
        throw ImageError("an empty picture cannot be written as BMP");
    // Width 10 gives a stride of (10 + 31) / 32 × 4 = 4 bytes: two of pixels, two of padding.
    const std::uint64_t stride = MonoBmpStride(image.width);
    const std::uint64_t pixelBytes = stride * std::uint64_t(image.height);
    const std::uint64_t fileBytes = kMonoBmpPixelOffset + pixelBytes;
    // Refused before allocating, and below this limit the 32-bit size fields hold their values
    // exactly.
    if (fileBytes > INT32_MAX)
        throw ImageTooLargeError("a BMP file of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                 " pixels would pass 2 GiB");
    // The zero fill provides every field left unwritten, the black palette entry and the padding
    // of each row.
    std::vector<std::uint8_t> file(fileBytes, 0);
    std::uint8_t *header = file.data();
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, std::uint32_t(fileBytes));
    Put32(header + 10, std::uint32_t(kMonoBmpPixelOffset));
    Put32(header + 14, kInfoHeaderBytes);
    Put32(header + 18, std::uint32_t(image.width));
    Put32(header + 22, std::uint32_t(image.height));
    Put16(header + 26, 1);  // planes
    Put16(header + 28, 1);  // bits a pixel
    Put32(header + 30, 0);  // BI_RGB: no compression
    Put32(header + 34, std::uint32_t(pixelBytes));
    Put32(header + 46, 2);  // colours used
    Put32(header + 50, 2);  // colours important
    // Palette entries as blue, green, red, 0: entry 0 black stays zero, entry 1 white.
    header[58] = header[59] = header[60] = 0xFF;

    const std::size_t rowBytes = image.rowBytes();
    const std::uint8_t lastMask = LastByteMask(image.width);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *ink = image.row(y);
        // Row y = 0 lands in the last stored row: with height 3 it goes to index 2.
        std::uint8_t *stored = file.data() + kMonoBmpPixelOffset + std::size_t(image.height - 1 - y) * stride;
        // Inverting makes ink 0, which is black in the palette, but it also turns the 0 bits past
        // the width into 1.
        for (std::size_t i = 0; i < rowBytes; ++i) stored[i] = static_cast<std::uint8_t>(~ink[i]);
        // For width 10, 0xFF00 >> 2 cut to a byte is 0xC0, which keeps the last byte's two pixels.
        stored[rowBytes - 1] &= lastMask;
    }
    return file;
}

MonoImage ReadMonoBmp(std::span<const std::uint8_t> file) {
    // With 62 bytes present, every fixed offset read below lies in the file.
    if (file.size() < kMonoBmpPixelOffset) Refuse("it holds only " + std::to_string(file.size()) + " bytes");
    if (file[0] != 'B' || file[1] != 'M') Refuse("it does not start with \"BM\"");
    Expect(Get32(file, 2) == file.size(), "the file size field", Get32(file, 2));
    Expect(Get32(file, 10) == kMonoBmpPixelOffset, "the pixel offset", Get32(file, 10));
    Expect(Get32(file, 14) == kInfoHeaderBytes, "the information header size", Get32(file, 14));
    // Read as signed, so a value of 2^31 or more turns negative and is refused next, as is a
    // negative (top-first) height.
    const auto width = static_cast<std::int32_t>(Get32(file, 18));
    const auto height = static_cast<std::int32_t>(Get32(file, 22));
    if (width <= 0 || height <= 0)
        Refuse("its size is " + std::to_string(width) + " x " + std::to_string(height) + " (rows bottom first)");
    Expect(Get16(file, 26) == 1, "the plane count", Get16(file, 26));
    Expect(Get16(file, 28) == 1, "the bit count", Get16(file, 28));
    Expect(Get32(file, 30) == 0, "the compression", Get32(file, 30));
    Expect(Get32(file, 46) == 0 || Get32(file, 46) == 2, "the colour count", Get32(file, 46));
    const bool blackFirst = file[54] == 0 && file[55] == 0 && file[56] == 0;
    const bool whiteSecond = file[58] == 0xFF && file[59] == 0xFF && file[60] == 0xFF;
    if (!blackFirst || !whiteSecond) Refuse("its palette is not black (entry 0) and white (entry 1)");
    const std::uint64_t stride = MonoBmpStride(width);
    // A stride of at most 2^28 times a height below 2^31 stays within 64 bits, so a header
    // claiming a huge picture is refused before MonoImage::blank allocates.
    const std::uint64_t needed = kMonoBmpPixelOffset + stride * std::uint64_t(height);
    if (needed > file.size())
        Refuse(std::to_string(width) + " x " + std::to_string(height) + " pixels need " + std::to_string(needed) +
               " bytes, the file holds " + std::to_string(file.size()));

    MonoImage image = MonoImage::blank(width, height);
    const std::size_t rowBytes = image.rowBytes();
    const std::uint8_t lastMask = LastByteMask(width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *stored = file.data() + kMonoBmpPixelOffset + std::size_t(height - 1 - y) * stride;
        std::uint8_t *ink = image.row(y);
        for (std::size_t i = 0; i < rowBytes; ++i) ink[i] = static_cast<std::uint8_t>(~stored[i]);
        ink[rowBytes - 1] &= lastMask;
    }
    return image;
}

}  // namespace images
