// One glyph cell as the rasteriser draws it: one byte per dot, 1 for ink, rows top first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fonts {

class CellBitmap {
public:
    // Makes the cell width × height dots, all background. The storage is kept between glyphs,
    // so a run of cells no larger than the largest so far allocates nothing.
    void reset(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        dots_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    }

    // Makes every dot background again, keeping the size.
    void clear() { std::fill(dots_.begin(), dots_.end(), std::uint8_t{0}); }

    int width() const { return width_; }
    int height() const { return height_; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The dot at (x, y); the position must lie in the cell.
    bool ink(int x, int y) const { return dots_[index(x, y)] != 0; }
    void setInk(int x, int y) { dots_[index(x, y)] = 1; }

    // Inks the dots of rows [top, top + rows) and columns [0, right), cut to the cell.
    void fillRows(int top, int rows, int right);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> dots_;
};

inline void CellBitmap::fillRows(int top, int rows, int right) {
    const int first = top < 0 ? 0 : top;
    const int last = top + rows < height_ ? top + rows : height_;
    const int end = right < width_ ? right : width_;
    for (int y = first; y < last; ++y) {
        for (int x = 0; x < end; ++x) setInk(x, y);
    }
}

}  // namespace fonts
