// One-bit pictures as PNG files: black dots on white, as a preview page or a label graphic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace images {

// Why a picture cannot be written or read, naming the file.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a width x height picture whose rows are (width + 7) / 8 bytes each, the most significant
// bit leftmost, 1 for black. The file is complete or not there: the bytes go to a temporary
// file that replaces the target at the end. ImageError on any failure.
void WriteMonoPng(const std::filesystem::path &file, int width, int height, std::span<const uint8_t> rows);

}  // namespace images
