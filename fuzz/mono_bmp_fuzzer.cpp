// One-bit BMP files of any content through the strict reader: it refuses with a
// DamagedImageError, or gives a picture whose rows fit its size, whose bits past the width are
// 0, and that our writer writes back into a file the reader reads as the same picture.
#include <cstdint>
#include <span>

#include "images/image_error.h"
#include "images/mono_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    images::MonoImage image;
    try {
        image = images::ReadMonoBmp(std::span<const uint8_t>(data, size));
    } catch (const images::DamagedImageError &) {
        return 0;
    }
    if (image.width < 1 || image.height < 1) __builtin_trap();
    if (image.rows.size() != image.rowBytes() * std::size_t(image.height)) __builtin_trap();
    if (image.rowBytes() * std::size_t(image.height) > size) __builtin_trap();
    const unsigned spare = unsigned(image.rowBytes() * 8 - std::size_t(image.width));
    for (int y = 0; y < image.height; ++y)
        if (image.row(y)[image.rowBytes() - 1] & ((1u << spare) - 1)) __builtin_trap();
    if (images::ReadMonoBmp(images::EncodeMonoBmp(image)) != image) __builtin_trap();
    return 0;
}
