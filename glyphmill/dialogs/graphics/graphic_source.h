// The picture a graphic download starts from: the chosen file read whole and decoded (its
// first frame, in grey), or why not. A run starts from nothing: a file that cannot be read or
// decoded gives no picture at all, never the picture of an earlier run.
#pragma once

#include <optional>
#include <string>

#include "images/pixel_image.h"
#include "images/picture_limits.h"

namespace glyphmill {

// The pictures the wizard takes: at most 9999 dots a side, which no quarter turn changes.
images::PictureLimits GraphicPictureLimits();

struct GraphicSource {
    std::optional<images::PixelImage> picture;  // empty on failure
    int message = 0;                            // 105 unreadable, 614 no picture to prepare
    std::string cause;                          // why, naming the file
};

// Reads and decodes the file. Message 105 when it cannot be read whole or is empty (or larger
// than a picture file may be); 614 when its content is no picture the image layer decodes or
// one larger than 9999 dots a side, refused before its pixels are decoded.
GraphicSource LoadGraphicSource(const std::string &path);

}  // namespace glyphmill
