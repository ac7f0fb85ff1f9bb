// One-bit BMP files of any content through the graphic payload's two readers: both refuse the
// same files, and for the files they take the raw rows fit the picture with the bits past its
// width 0, and the file with cleared padding has the same length and reads as the same picture.
#include <cstdint>
#include <span>

#include "images/image_error.h"
#include "images/mono_bmp.h"
#include "printer/graphic_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const auto rows = printer::RawRowsOfBmp(file);
    const auto cleared = printer::BmpWithClearedPadding(file);
    if (bool(rows) != bool(cleared)) __builtin_trap();
    if (!rows) return 0;
    const images::MonoImage picture = images::ReadMonoBmp(file);
    if (rows->rowBytes != int32_t(picture.rowBytes()) || rows->height != picture.height) __builtin_trap();
    if (rows->rows != picture.rows) __builtin_trap();
    const unsigned spare = unsigned(picture.rowBytes() * 8 - std::size_t(picture.width));
    for (int32_t y = 0; y < rows->height; ++y)
        if (rows->rows[std::size_t(y) * std::size_t(rows->rowBytes) + std::size_t(rows->rowBytes) - 1] &
            ((1u << spare) - 1))
            __builtin_trap();
    if (cleared->size() != size || images::ReadMonoBmp(*cleared) != picture) __builtin_trap();
    return 0;
}
