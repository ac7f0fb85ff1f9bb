// Grey scale and the three ways to make a picture black and white. All of it runs on 8-bit
// samples in our own code, so the same picture always gives the same dots.
//
// The rules, fixed so that tests can pin pixels:
//  - Grey: 0.299 R + 0.587 G + 0.114 B in 16-bit fixed point,
//    (19595 R + 38470 G + 7471 B + 32768) >> 16; white stays 255 and black 0.
//  - Threshold at a level: grey above the level is white, at or below it black; level 255
//    makes every dot black, level 0 leaves only grey 0 black.
//  - Otsu's level: the level (0 to 254) whose split into "at or below" and "above" has the
//    greatest between-class variance; of equal variances the lowest level. A picture of one
//    grey value has no two classes: its level is 127, so it keeps its side of the middle (an
//    all-white picture stays white, an all-black one black).
//  - Floyd–Steinberg: rows top to bottom, each left to right (never serpentine). A dot's
//    value is its grey plus the error carried to it (kept in sixteenths, rounded half up);
//    128 or more makes it white (255), less black (0). The error, value minus result, goes
//    7/16 to the right, 3/16 below left, 5/16 below and 1/16 below right; shares that fall
//    outside the picture are dropped.
// The results are one-bit pictures, ink (a 1 bit) for black.
#pragma once

#include <cstdint>

#include "images/mono_image.h"
#include "images/pixel_image.h"

namespace images {

constexpr std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint8_t>((19595u * red + 38470u * green + 7471u * blue + 32768u) >> 16);
}

// The picture in grey; a grey picture comes back as it is.
PixelImage ToGrey(PixelImage picture);

// The functions below take grey or RGB pictures; RGB is made grey first.
MonoImage Threshold(const PixelImage &picture, std::uint8_t level);
std::uint8_t OtsuLevel(const PixelImage &picture);
MonoImage DitherFloydSteinberg(const PixelImage &picture);

// The binarisation methods in the order the storage page lists them.
enum class BinarisationMethod { OptimalThreshold = 0, FixedThreshold = 1, Dithering = 2 };

// Otsu's level, the given level (fixed threshold only), or dithering.
MonoImage Binarise(const PixelImage &picture, BinarisationMethod method, std::uint8_t level = 128);

}  // namespace images
