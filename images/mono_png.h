// One-bit pictures as PNG files: bit depth 1, grey, a 0 bit black and a 1 bit white, as a
// preview page or a label graphic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "images/image_error.h"
#include "images/mono_image.h"

namespace images {

// The PNG file of a picture (ink black). ImageError for an empty picture.
std::vector<std::uint8_t> EncodeMonoPng(const MonoImage &image);

// Writes a width x height picture whose rows are (width + 7) / 8 bytes each, the most significant
// bit leftmost, 1 for black. The file is complete or not there: the bytes go to a temporary
// file that replaces the target at the end. ImageError naming the file on any failure.
void WriteMonoPng(const std::filesystem::path &file, int width, int height, std::span<const uint8_t> rows);
void WriteMonoPng(const std::filesystem::path &file, const MonoImage &image);

}  // namespace images
