// A picture of 8-bit samples as the image layer prepares it: grey (one byte a pixel) or RGB
// (three bytes, red first). Rows top first, each width × channels bytes, without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

enum class PixelFormat { Grey = 1, Rgb = 3 };

struct PixelImage {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Grey;
    std::vector<std::uint8_t> pixels;

    // A width × height picture with every sample `fill`. The caller checks the size first
    // (CheckPictureSize) when it comes from outside.
    static PixelImage filled(int width, int height, PixelFormat format, std::uint8_t fill) {
        PixelImage image;
        image.width = width > 0 ? width : 0;
        image.height = height > 0 ? height : 0;
        image.format = format;
        image.pixels.assign(image.rowBytes() * static_cast<std::size_t>(image.height), fill);
        return image;
    }

    int channels() const { return static_cast<int>(format); }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels()); }
    std::uint8_t *row(int y) { return pixels.data() + static_cast<std::size_t>(y) * rowBytes(); }
    const std::uint8_t *row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * rowBytes(); }
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelImage &) const = default;
};

}  // namespace images
