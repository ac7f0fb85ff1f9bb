// Picture files of any content through the checks that run before any decode: the first byte
// is the format hint, the rest the file. The checks either refuse with an ImageError or name a
// known format and, where they read one, a size within the limits.
#include <cstdint>
#include <span>

#include "fuzz/fuzz_input.h"
#include "images/image_error.h"
#include "images/image_reader.h"

namespace {

// Stands in for the library: a small picture, never decoded here.
class PingOnly : public images::ImageReader {
public:
    images::PictureSize ping(std::span<const uint8_t>, images::ImageFormat) const override { return {3, 2}; }
    images::PixelImage decode(std::span<const uint8_t>, images::ImageFormat, images::PixelFormat) const override {
        __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput input(data, size);
    const auto hint = static_cast<images::ImageFormat>(input.byte() % 16);
    const std::span<const uint8_t> file(input.rest(), input.restSize());
    const images::PictureLimits limits;
    try {
        const images::PictureHeader header = images::InspectPicture(file, hint);
        if (header.format == images::ImageFormat::Unknown) __builtin_trap();
        if (header.width.has_value() != header.height.has_value()) __builtin_trap();
        const images::CheckedPicture checked = images::CheckPicture(PingOnly(), file, hint, limits);
        if (checked.format != header.format) __builtin_trap();
        if (header.width && (*header.width == 0 || *header.height == 0 || *header.width > limits.maxSide ||
                             *header.height > limits.maxSide))
            __builtin_trap();
    } catch (const images::ImageError &) {
    }
    return 0;
}
