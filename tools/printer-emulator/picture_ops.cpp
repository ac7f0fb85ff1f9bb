/*
 * Builds pictures from others dot by dot through Picture's ink and set. magnified and turned
 * return a new picture sized for the result, while invert and drawOnto change the picture they are
 * given.
 */
#include "tools/printer-emulator/picture_ops.h"

#include <algorithm>

namespace emulator {

Picture magnified(const Picture &picture, uint32_t across, uint32_t down) {
    if (across == 1 && down == 1) return picture;
    // Sizes are clamped only to fit uint32_t; Picture's constructor then refuses anything over its
    // limits.
    Picture result(uint32_t(std::min<uint64_t>(uint64_t(picture.width()) * across, UINT32_MAX)),
                   uint32_t(std::min<uint64_t>(uint64_t(picture.height()) * down, UINT32_MAX)));
    for (uint32_t y = 0; y < result.height(); ++y)
        for (uint32_t x = 0; x < result.width(); ++x)
            if (picture.ink(x / across, y / down)) result.set(x, y);
    return result;
}

Picture turned(const Picture &picture, Turn turn) {
    if (turn == Turn::None) return picture;
    const bool quarter = turn == Turn::Quarter || turn == Turn::ThreeQuarters;
    const uint32_t w = picture.width(), h = picture.height();
    Picture result(quarter ? h : w, quarter ? w : h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            if (!picture.ink(x, y)) continue;
            switch (turn) {
                // Clockwise: in a 4 x 2 picture the top left dot (0, 0) goes to (1, 0), the top
                // right corner of the 2 x 4 result.
                case Turn::Quarter: result.set(h - 1 - y, x); break;
                case Turn::Half: result.set(w - 1 - x, h - 1 - y); break;
                case Turn::ThreeQuarters: result.set(y, w - 1 - x); break;
                case Turn::None: break;
            }
        }
    return result;
}

void invert(Picture &picture) {
    for (uint32_t y = 0; y < picture.height(); ++y)
        for (uint32_t x = 0; x < picture.width(); ++x) picture.set(x, y, !picture.ink(x, y));
}

void drawOnto(Picture &label, const Picture &field, int64_t left, int64_t top) {
    // The loops cover only field dots that land on the label: with left -10, a field 30 wide on a
    // label 100 wide draws field columns 10 to 29 at label columns 0 to 19.
    const int64_t fromY = std::max<int64_t>(0, -top), toY = std::min<int64_t>(field.height(), int64_t(label.height()) - top);
    const int64_t fromX = std::max<int64_t>(0, -left), toX = std::min<int64_t>(field.width(), int64_t(label.width()) - left);
    for (int64_t y = fromY; y < toY; ++y)
        for (int64_t x = fromX; x < toX; ++x)
            if (field.ink(uint32_t(x), uint32_t(y))) label.set(uint32_t(left + x), uint32_t(top + y));
}

}  // namespace emulator
