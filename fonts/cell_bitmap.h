// One glyph cell as the rasteriser draws it, stored the way the glyph block holds a glyph: rows
// top first of (width + 7) / 8 bytes, the most significant bit leftmost, 1 for ink, the bits
// beyond the width 0. Packing a cell is then a copy, and a monochrome glyph bitmap is laid in
// a byte at a time instead of a dot at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/mono_image.h"

namespace fonts {

class CellBitmap {
public:
    // Makes the cell width × height dots, all background. The storage is kept between glyphs,
    // so a run of cells no larger than the largest so far allocates nothing.
    void reset(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        rowBytes_ = images::PackedRowBytes(width_);
        bits_.assign(rowBytes_ * static_cast<std::size_t>(height_), 0);
    }

    // Makes every dot background again, keeping the size.
    void clear() { std::fill(bits_.begin(), bits_.end(), std::uint8_t{0}); }

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t rowBytes() const { return rowBytes_; }

    // All rows, packed as described above.
    std::span<const std::uint8_t> packedRows() const { return bits_; }

    // The dot at (x, y); the position must lie in the cell.
    bool ink(int x, int y) const { return (bits_[byteOf(x, y)] & maskOf(x)) != 0; }
    void setInk(int x, int y) { bits_[byteOf(x, y)] |= maskOf(x); }

    // Inks the dots of rows [top, top + rows) and columns [0, right), cut to the cell.
    void fillRows(int top, int rows, int right);

    // Inks row y from column x on wherever the packed source row (`count` dots, the most
    // significant bit of source[0] first) has ink; what falls outside the cell is cut off.
    void inkRow(int y, int x, const std::uint8_t *source, int count);

private:
    std::size_t byteOf(int x, int y) const {
        return static_cast<std::size_t>(y) * rowBytes_ + static_cast<std::size_t>(x) / 8;
    }
    static std::uint8_t maskOf(int x) { return static_cast<std::uint8_t>(0x80u >> (x % 8)); }

    int width_ = 0;
    int height_ = 0;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint8_t> bits_;
};

inline void CellBitmap::fillRows(int top, int rows, int right) {
    const int first = std::max(top, 0);
    const int last = std::min(top + rows, height_);
    const int end = std::min(right, width_);
    if (end <= 0) return;
    const std::size_t whole = static_cast<std::size_t>(end) / 8;
    const auto partial = static_cast<std::uint8_t>(0xFF00u >> (end % 8));
    for (int y = first; y < last; ++y) {
        std::uint8_t *row = bits_.data() + static_cast<std::size_t>(y) * rowBytes_;
        std::fill_n(row, whole, std::uint8_t{0xFF});
        if (end % 8) row[whole] |= partial;
    }
}

inline void CellBitmap::inkRow(int y, int x, const std::uint8_t *source, int count) {
    if (y < 0 || y >= height_) return;
    images::InkPackedRow(bits_.data() + static_cast<std::size_t>(y) * rowBytes_, width_, x, source, count);
}

}  // namespace fonts
