/*
 * Puts every decode behind size checks. CheckPicture reads the header itself, then asks the
 * reader's ping, and refuses either size past the limits. DecodePicture decodes only after that
 * and checks the frame it gets.
 */
#include "images/image_reader.h"

#include <string>

#include "images/image_error.h"

namespace images {

CheckedPicture CheckPicture(const ImageReader &reader, std::span<const std::uint8_t> file, ImageFormat hint,
                            const PictureLimits &limits) {
    const PictureHeader header = InspectPicture(file, hint);
    // Our own reading comes first: a header that claims too much never reaches the library.
    if (header.width && header.height)
        CheckPictureSize(*header.width, *header.height, kDecoderBytesPerPixel, limits);
    // The ping runs even when the header gave a size, and its size is the one returned.
    const PictureSize size = reader.ping(file, header.format);
    CheckPictureSize(size.width, size.height, kDecoderBytesPerPixel, limits);
    return {header.format, size};
}

PixelImage DecodePicture(const ImageReader &reader, std::span<const std::uint8_t> file, ImageFormat hint,
                         PixelFormat pixels, const PictureLimits &limits) {
    const CheckedPicture checked = CheckPicture(reader, file, hint, limits);
    PixelImage image = reader.decode(file, checked.format, pixels);
    // A result in another format, of zero size, or whose samples do not fill exactly its rows is
    // reported as a damaged file.
    const bool expected = image.format == pixels && image.width > 0 && image.height > 0 &&
                          image.pixels.size() == image.rowBytes() * static_cast<std::size_t>(image.height);
    if (!expected)
        throw DamagedImageError(std::string("the ") + FormatName(checked.format) + " file decodes to no picture");
    // A frame larger than its header said would have escaped the limits.
    CheckPictureSize(static_cast<std::uint64_t>(image.width), static_cast<std::uint64_t>(image.height),
                     kDecoderBytesPerPixel, limits);
    return image;
}

}  // namespace images
