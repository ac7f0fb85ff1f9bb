/*
 * Loads the wizard's starting picture in two stages: reading the file, then decoding it in grey.
 * Either failure leaves the picture empty and fills in the message number and cause.
 */
#include "glyphmill/dialogs/graphics/graphic_source.h"

#include "glyphmill/dialogs/graphics/graphic_sizes.h"
#include "images/image_error.h"
#include "images/image_reader.h"
#include "images/picture_file.h"
#include "link/message_numbers.h"

namespace glyphmill {

images::PictureLimits GraphicPictureLimits() {
    images::PictureLimits limits;
    // Only the side limit is set; every other limit keeps what a default PictureLimits holds.
    limits.maxSide = kMaxGraphicSide;
    return limits;
}

GraphicSource LoadGraphicSource(const std::string &path) {
    GraphicSource source;
    std::vector<std::uint8_t> file;
    try {
        file = images::ReadPictureFile(path);
    } catch (const images::ImageError &error) {
        // A read failure returns at once, so no decoder is built.
        source.message = messages::kFileUnreadable;
        source.cause = error.what();
        return source;
    }
    try {
        const images::PictureLimits limits = GraphicPictureLimits();
        // The same limits go to the reader and to the decode call.
        const std::unique_ptr<images::ImageReader> reader = images::MakeImageMagickReader(limits);
        source.picture = images::DecodePicture(*reader, file, images::FormatFromExtension(path),
                                               images::PixelFormat::Grey, limits);
    } catch (const images::ImageError &error) {
        source.message = messages::kNotAPicture;
        // Unlike the read failure, the decode cause is prefixed with the path.
        source.cause = path + ": " + error.what();
    }
    return source;
}

}  // namespace glyphmill
