// How large a picture the program prepares. Every size that comes from a file or a user is
// checked here, in 64 bits, before the pixels are allocated, so a small file that claims a huge
// picture (a decompression bomb) is refused with its size named instead of exhausting memory.
#pragma once

#include <cstdint>

namespace images {

struct PictureLimits {
    // Pixels a side; the image library's system policy on Debian allows no more.
    std::uint64_t maxSide = 16384;
    // Bytes of the largest pixel buffer that one picture may take.
    std::uint64_t maxBytes = std::uint64_t{1} << 30;
};

// A decoder holds four 16-bit samples a pixel while it decodes: the largest buffer of a decode.
inline constexpr int kDecoderBytesPerPixel = 8;

// Throws ImageTooLargeError naming the size when a width × height picture of `bytesPerPixel`
// bytes a pixel passes a limit, and DamagedImageError when a side is 0.
void CheckPictureSize(std::uint64_t width, std::uint64_t height, int bytesPerPixel, const PictureLimits &limits);

}  // namespace images
