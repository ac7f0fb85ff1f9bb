// The pictures of one run of the graphic wizard. Each page works from the picture of the page
// before it, so going back and forth never degrades the picture: the source as the file holds
// it, turned on the rotation page, scaled on the size page, made black and white on the
// storage page. A run owns its pictures; nothing of them outlives it.
#pragma once

#include "images/mono_image.h"
#include "images/pixel_image.h"

namespace glyphmill {

struct GraphicPictures {
    images::PixelImage source;    // the decoded file, in grey
    images::PixelImage rotated;   // the source turned
    images::PixelImage resized;   // the turned picture scaled
    images::MonoImage binarised;  // the scaled picture in black and white, what is downloaded
};

}  // namespace glyphmill
