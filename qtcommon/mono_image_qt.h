// A one-bit picture as a Qt image, dot for dot: black ink on white.
#pragma once

#include <QImage>
#include <cstring>

#include "images/mono_image.h"

namespace qtcommon {

inline QImage ToQImage(const images::MonoImage &image) {
    if (image.width < 1 || image.height < 1) return {};
    // Format_Mono keeps the most significant bit leftmost, as the picture does.
    QImage out(image.width, image.height, QImage::Format_Mono);
    out.setColorCount(2);
    out.setColor(0, qRgb(255, 255, 255));
    out.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.row(y), image.rowBytes());
    return out;
}

}  // namespace qtcommon
