/*
 * Refuses picture sizes that are empty or that pass the side or buffer limits, before any pixels
 * are allocated.
 */
#include "images/picture_limits.h"

#include <string>

#include "images/image_error.h"

namespace images {

void CheckPictureSize(std::uint64_t width, std::uint64_t height, int bytesPerPixel, const PictureLimits &limits) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0) throw DamagedImageError("the picture has no pixels (" + size + ")");
    // A count of zero or less is taken as 1 byte.
    const std::uint64_t perPixel = bytesPerPixel > 0 ? static_cast<std::uint64_t>(bytesPerPixel) : 1;
    // With the defaults and 8 bytes a pixel, 2^30 / 8 = 134,217,728 pixels, so 16384 × 16384 fails
    // because 16384 > 8192.
    const std::uint64_t maxPixels = limits.maxBytes / perPixel;
    // width × height > maxPixels, without a product that could overflow.
    if (width > limits.maxSide || height > limits.maxSide || width > maxPixels / height)
        throw ImageTooLargeError("the picture is " + size + ", larger than this program prepares (at most " +
                                 std::to_string(limits.maxSide) + " pixels a side and " +
                                 std::to_string(maxPixels / 1000000) + " megapixels)");
}

}  // namespace images
