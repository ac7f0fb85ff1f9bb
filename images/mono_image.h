// The one-bit picture that fonts and graphics share: a preview page, a glyph cell laid on a
// page, a label graphic made black and white. Rows top first of (width + 7) / 8 bytes, the most
// significant bit leftmost, 1 for ink, the bits beyond the width 0 — the layout the printers'
// glyph and graphic payloads use, so handing rows to a module or a PNG writer is a copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// The bytes of one packed row of `width` dots.
constexpr std::size_t PackedRowBytes(int width) { return width > 0 ? (static_cast<std::size_t>(width) + 7) / 8 : 0; }

struct MonoImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;

    // A width × height picture, all background.
    static MonoImage blank(int width, int height) {
        MonoImage image;
        image.width = std::max(width, 0);
        image.height = std::max(height, 0);
        image.rows.assign(image.rowBytes() * static_cast<std::size_t>(image.height), 0);
        return image;
    }

    std::size_t rowBytes() const { return PackedRowBytes(width); }
    std::uint8_t *row(int y) { return rows.data() + static_cast<std::size_t>(y) * rowBytes(); }
    const std::uint8_t *row(int y) const { return rows.data() + static_cast<std::size_t>(y) * rowBytes(); }
    // The dot at (x, y); the position must lie in the picture.
    bool ink(int x, int y) const { return (row(y)[x / 8] & (0x80u >> (x % 8))) != 0; }
    void setInk(int x, int y) { row(y)[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8)); }
    bool operator==(const MonoImage &) const = default;
};

// Inks a packed row of `rowWidth` dots from column x on wherever the packed source row (`count`
// dots, the most significant bit of source[0] first) has ink; what falls outside is cut off.
// Works a byte at a time, so laying a glyph or a graphic row costs a shift per byte.
inline void InkPackedRow(std::uint8_t *row, int rowWidth, int x, const std::uint8_t *source, int count) {
    // The source columns that land in the row.
    const int first = std::max(0, -x);
    const int end = std::min(count, rowWidth - x);
    if (first >= end) return;
    for (int at = first / 8 * 8; at < end; at += 8) {
        unsigned byte = source[at / 8];
        if (at + 8 > end) byte &= 0xFFu << (at + 8 - end);
        if (byte == 0) continue;
        // The row column of the byte's leftmost dot, above -8: dots left of the row shift out.
        const int column = x + at;
        if (column < 0) {
            row[0] |= static_cast<std::uint8_t>(byte << -column);
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(column) / 8;
        const int shift = column % 8;
        row[index] |= static_cast<std::uint8_t>(byte >> shift);
        const auto spill = static_cast<std::uint8_t>(byte << (8 - shift));
        if (spill != 0) row[index + 1] |= spill;  // dots up to `end` only, so inside the row
    }
}

}  // namespace images
