// Decoding picture files: one small interface over the image library, so that nothing else
// includes it, and the checks every decode passes first. A test double implements the same
// interface to show that oversized pictures never reach the decoder.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "images/image_format.h"
#include "images/picture_limits.h"
#include "images/pixel_image.h"

namespace images {

struct PictureSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

class ImageReader {
public:
    virtual ~ImageReader() = default;

    // The size of the first frame, from the file's header alone: no pixel is decoded.
    // DamagedImageError when the header cannot be read as `format`.
    virtual PictureSize ping(std::span<const std::uint8_t> file, ImageFormat format) const = 0;

    // The first frame of the file as 8-bit samples in `pixels` format, transparency flattened
    // onto white. Only called for a size that passed the limits. DamagedImageError when the
    // file cannot be decoded as `format`.
    virtual PixelImage decode(std::span<const std::uint8_t> file, ImageFormat format, PixelFormat pixels) const = 0;
};

// The reader built on the image library; its own resource limits are set from `limits` too.
// Safe to use from several threads at once.
std::unique_ptr<ImageReader> MakeImageMagickReader(const PictureLimits &limits = {});

// What a file is and how large, checked against the limits: the format from the content (the
// hint only for kinds without a signature), the size from our own reading of the header where
// the format allows and always from the reader's. ImageError (or a subclass) when refused.
struct CheckedPicture {
    ImageFormat format = ImageFormat::Unknown;
    PictureSize size;
};
CheckedPicture CheckPicture(const ImageReader &reader, std::span<const std::uint8_t> file, ImageFormat hint,
                            const PictureLimits &limits = {});

// CheckPicture, then the decode of the first frame. The result is never empty.
PixelImage DecodePicture(const ImageReader &reader, std::span<const std::uint8_t> file, ImageFormat hint,
                         PixelFormat pixels, const PictureLimits &limits = {});

}  // namespace images
