// Turning a picture by quarter turns and scaling it to a size, on 8-bit samples.
#pragma once

#include "images/picture_limits.h"
#include "images/pixel_image.h"

namespace images {

// Clockwise quarter turns: 0°, 90°, 180°, 270°, numbered as the rotation page's choices.
enum class QuarterTurns { None = 0, One = 1, Two = 2, Three = 3 };

// 0, 90, 180 or 270 degrees; ImageError for any other angle.
QuarterTurns TurnsFromDegrees(int degrees);

// The picture turned clockwise; a quarter turn swaps width and height. Pass an rvalue to turn
// by None without a copy.
PixelImage RotateClockwise(PixelImage picture, QuarterTurns turns);

// The picture scaled to width × height by taking, for each target pixel, the source pixel under
// its centre: source column floor((2x + 1) × W / 2w), and likewise for rows. ImageError for a
// size below 1, ImageTooLargeError past the limits.
PixelImage ResampleNearest(const PixelImage &picture, int width, int height, const PictureLimits &limits = {});

}  // namespace images
