// One-bit BMP files: the classic layout that the graphic payload is made from. A 14-byte file
// header, the 40-byte information header (1 bit a pixel, no compression), a palette of black
// (entry 0) and white (entry 1), and the pixels from byte 62 on: rows bottom first, each padded
// to a multiple of 4 bytes, the leftmost pixel the most significant bit, a 1 bit white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/mono_image.h"

namespace images {

inline constexpr std::size_t kMonoBmpPixelOffset = 62;

// Bytes of one stored row of `width` pixels: ((width + 31) / 32) × 4.
constexpr std::size_t MonoBmpStride(int width) {
    return width > 0 ? (static_cast<std::size_t>(width) + 31) / 32 * 4 : 0;
}

// The file of a picture (ink black). The bits past the width and the padding bytes are 0; the
// file size field is the file's length. ImageError for an empty picture, ImageTooLargeError
// for one whose file would pass 2 GiB.
std::vector<std::uint8_t> EncodeMonoBmp(const MonoImage &image);

// Reads a file of exactly that layout back into a picture, checking every field in 64 bits
// against the bytes there are: "BM", the file size equal to the length, pixels at 62, a
// 40-byte header, a positive width and height (bottom first), one plane, 1 bit, no
// compression, 0 or 2 colours used, palette entries 0,0,0 and 255,255,255, and rows that fit.
// DamagedImageError naming the first field that differs.
MonoImage ReadMonoBmp(std::span<const std::uint8_t> file);

}  // namespace images
