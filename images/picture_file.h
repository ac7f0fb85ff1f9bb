// Picture files on disk: read whole before decoding, written whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "images/image_reader.h"

namespace images {

// Picture files larger than this are refused before they are read.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{256} << 20;

// The file's bytes. ImageError naming the file when it cannot be opened or read whole, or is
// empty; ImageTooLargeError when it is larger than maxBytes.
std::vector<std::uint8_t> ReadPictureFile(const std::filesystem::path &file,
                                          std::uint64_t maxBytes = kMaxPictureFileBytes);

// Reads and decodes a picture file, its name's extension the format hint (DecodePicture).
// Errors keep their kind and name the file.
PixelImage LoadPicture(const ImageReader &reader, const std::filesystem::path &file, PixelFormat pixels,
                       const PictureLimits &limits = {});

// Writes the bytes as the whole file, complete or untouched, by the rules of a save
// (platform/atomic_file.h: through a symbolic link, never over anything but a regular file, an
// existing file's permissions and owner kept). ImageError naming the file on any failure.
void WritePictureFile(const std::filesystem::path &file, std::span<const std::uint8_t> bytes);

}  // namespace images
