// One-bit PCX files: a 128-byte header (version 5, run-length encoded, 1 bit a pixel, one
// plane) whose 16-colour palette starts with black (entry 0) and white (entry 1), then each row
// of an even number of bytes encoded on its own. The leftmost pixel is the most significant bit
// and a 1 bit is white; the bits and the byte past the width are white.
#pragma once

#include <cstdint>
#include <vector>

#include "images/mono_image.h"

namespace images {

// Bytes of one PCX row of `width` pixels: the packed bytes rounded up to an even count.
constexpr std::size_t MonoPcxRowBytes(int width) { return (PackedRowBytes(width) + 1) / 2 * 2; }

// The PCX file of a picture (ink black). ImageError for an empty picture, ImageTooLargeError for
// a side above 65,536 pixels, which the header cannot state.
std::vector<std::uint8_t> EncodeMonoPcx(const MonoImage &image);

}  // namespace images
