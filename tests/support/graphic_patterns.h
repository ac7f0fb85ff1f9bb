// Pictures for the graphic tests: a one-bit pattern whose rows and columns all differ and whose
// edges are ink, so a row taken from the wrong place or a lost dot shows; the same as the grey
// picture a file would decode to; and the emulated printer's picture of it.
#pragma once

#include <cstdint>

#include "images/mono_image.h"
#include "images/pixel_image.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace test_graphics {

inline images::MonoImage Pattern(int width, int height) {
    images::MonoImage image = images::MonoImage::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x == 0 || x == width - 1 || (x * 7 + y * 3) % 5 == 0 || x == y % width) image.setInk(x, y);
    return image;
}

// Ink black (0), the rest white (255).
inline images::PixelImage GreyOf(const images::MonoImage &image) {
    images::PixelImage grey = images::PixelImage::filled(image.width, image.height, images::PixelFormat::Grey, 255);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.ink(x, y)) grey.row(y)[x] = 0;
    return grey;
}

// `width` dots wide: a GRF graphic is stored whole bytes wide, the dots past the picture blank.
inline emulator::Picture PrinterPicture(const images::MonoImage &image, int width = 0) {
    emulator::Picture picture(uint32_t(width > image.width ? width : image.width), uint32_t(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) picture.set(uint32_t(x), uint32_t(y), image.ink(x, y));
    return picture;
}

}  // namespace test_graphics
