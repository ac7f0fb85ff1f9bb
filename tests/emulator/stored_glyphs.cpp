/*
 * Reads glyphs back out of a stored font's raw bytes, in a layout chosen by StoredObject::format:
 * CELLS, RECORDS, or any other format read as an indexed layout of code ranges. storedCell gives
 * the cell height that every layout's rows use. storedGlyph cuts one glyph out as a Picture, and
 * glyphRun sets glyphs side by side. The picture helpers then place, turn and scale a run into the
 * label a test print should give, and inkBox serves both comparisons and PrintTo.
 */
#include "tests/emulator/stored_glyphs.h"

#include <algorithm>

namespace emulator_test {
namespace {

// Little-endian reads: at16 joins two bytes and at32 joins two at16 values, so the bytes 0x34 0x12
// read as 0x1234.
uint32_t at16(const std::string &data, size_t at) { return uint8_t(data[at]) | uint32_t(uint8_t(data[at + 1])) << 8; }
uint32_t at32(const std::string &data, size_t at) { return at16(data, at) | at16(data, at + 2) << 16; }

// Rows start at `at`, `stride` bytes each, with the leftmost dot in the high bit. data.at throws
// std::out_of_range when a glyph runs past the data.
emulator::Picture rowsPicture(const std::string &data, size_t at, uint32_t width, uint32_t stride, uint32_t height) {
    emulator::Picture glyph(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (uint8_t(data.at(at + size_t(y) * stride + x / 8)) & (0x80 >> (x % 8))) glyph.set(x, y);
    return glyph;
}

}  // namespace

std::pair<uint32_t, uint32_t> storedCell(const emulator::StoredObject &font) {
    const std::string &data = font.data;
    // CELLS keeps width and height as four decimal digits at offsets 1 and 5, and std::stoul
    // throws on other text. RECORDS has only the height byte at 2. The indexed layout has a 16-bit
    // height at 8 and width at 10.
    if (font.format == "CELLS") return {uint32_t(std::stoul(data.substr(1, 4))), uint32_t(std::stoul(data.substr(5, 4)))};
    if (font.format == "RECORDS") return {0, uint8_t(data[2])};
    return {at16(data, 10), at16(data, 8)};
}

std::optional<emulator::Picture> storedGlyph(const emulator::StoredObject &font, uint32_t code) {
    const std::string &data = font.data;
    const auto [cellWidth, cellHeight] = storedCell(font);
    if (font.format == "CELLS") {
        // The set code, the cell, and a range field: "00" first code and count, or a GB2312
        // first code (rows of 94) and count.
        const uint32_t stride = (cellWidth + 7) / 8;
        int64_t index = 0;
        // Set code '0' gives the first code as two hex digits at 11: with first 0x20, the code 'H'
        // (0x48) is glyph 40.
        if (data[0] == '0') {
            index = int64_t(code) - int64_t(std::stoul(data.substr(11, 2), nullptr, 16));
        } else {
            // Otherwise the first code is four hex digits at 9, and a code's low byte must lie in
            // A1 to FE. With first 0xB0A1, code 0xC4E3 is (0xC4 - 0xB0) * 94 + (0xE3 - 0xA1) = 20
            // * 94 + 66 = 1946.
            const uint32_t first = uint32_t(std::stoul(data.substr(9, 4), nullptr, 16));
            if ((code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE) return std::nullopt;
            index = (int64_t(code >> 8) - (first >> 8)) * 94 + (int64_t(code & 0xFF) - (first & 0xFF));
        }
        // The count is four decimal digits at 13; glyphs follow from offset 17, each taking stride
        // × height bytes.
        const int64_t count = std::stol(data.substr(13, 4));
        // Codes before the first, or at or past the count, have no glyph.
        if (index < 0 || index >= count) return std::nullopt;
        return rowsPicture(data, 17 + size_t(index) * stride * cellHeight, cellWidth, stride, cellHeight);
    }
    if (font.format == "RECORDS") {
        // Byte 0 counts the records, which begin at 3. Each record is a code byte, a width byte
        // and a stride byte, then stride × height bytes of rows, so the next starts 3 + stride ×
        // height on. The code is compared as a single byte.
        size_t at = 3;
        for (unsigned i = 0; i < uint8_t(data[0]); ++i) {
            const uint32_t width = uint8_t(data[at + 1]), stride = uint8_t(data[at + 2]);
            if (uint8_t(data[at]) == code) return rowsPicture(data, at + 3, width, stride, cellHeight);
            at += 3 + size_t(stride) * cellHeight;
        }
        return std::nullopt;
    }
    // The indexed payload: ranges of codes, each pointing at its index entries.
    const uint32_t entry = at32(data, 24), ranges = at32(data, 16), glyphs = at32(data, 20);
    for (uint32_t i = 0; i < at32(data, 32); ++i) {
        const size_t range = ranges + size_t(i) * 8;
        if (code < at16(data, range) || code > at16(data, range + 2)) continue;
        const size_t index = at32(data, range + 4) + size_t(code - at16(data, range)) * entry;
        // A 4-byte entry packs the width in the top 6 bits and the glyph offset in the low 26; any
        // other entry holds width and offset as two 32-bit fields. Rows are whole bytes, so width
        // 10 has stride 2.
        const uint32_t width = entry == 4 ? at32(data, index) >> 26 : at32(data, index);
        const uint32_t offset = entry == 4 ? at32(data, index) & 0x3FFFFFF : at32(data, index + 4);
        return rowsPicture(data, glyphs + offset, width, (width + 7) / 8, cellHeight);
    }
    return std::nullopt;
}

// value() throws std::bad_optional_access for a code the font lacks. The run's width is the sum of
// its glyph widths, and its height is the cell height.
emulator::Picture glyphRun(const emulator::StoredObject &font, const std::vector<uint32_t> &codes) {
    std::vector<emulator::Picture> glyphs;
    uint32_t width = 0;
    for (uint32_t code : codes) {
        glyphs.push_back(storedGlyph(font, code).value());
        width += glyphs.back().width();
    }
    emulator::Picture run(width, storedCell(font).second);
    uint32_t pen = 0;
    for (const emulator::Picture &glyph : glyphs) {
        for (uint32_t y = 0; y < glyph.height(); ++y)
            for (uint32_t x = 0; x < glyph.width(); ++x)
                if (glyph.ink(x, y)) run.set(pen + x, y);
        pen += glyph.width();
    }
    return run;
}

// Dots landing left of or above the label are skipped, so with left = -2 the field's first two
// columns vanish.
emulator::Picture labelWith(const emulator::Picture &field, int64_t left, int64_t top, uint32_t width, uint32_t height) {
    emulator::Picture label(width, height);
    for (uint32_t y = 0; y < field.height(); ++y)
        for (uint32_t x = 0; x < field.width(); ++x)
            if (field.ink(x, y) && left + x >= 0 && top + y >= 0) label.set(uint32_t(left + x), uint32_t(top + y));
    return label;
}

// quarters % 4 makes 4 act as 0, and a negative count leaves the picture unturned.
emulator::Picture turnedClockwise(const emulator::Picture &picture, int quarters) {
    emulator::Picture result = picture;
    for (int turn = 0; turn < quarters % 4; ++turn) {
        // A quarter turn clockwise: the left column becomes the top row.
        emulator::Picture next(result.height(), result.width());
        for (uint32_t y = 0; y < result.height(); ++y)
            for (uint32_t x = 0; x < result.width(); ++x)
                if (result.ink(x, y)) next.set(result.height() - 1 - y, x);
        result = next;
    }
    return result;
}

emulator::Picture scaledBy(const emulator::Picture &picture, uint32_t across, uint32_t down) {
    // With across 2 and down 3, dot (1,1) becomes the block of columns 2 and 3 and rows 3 to 5.
    emulator::Picture result(picture.width() * across, picture.height() * down);
    for (uint32_t y = 0; y < picture.height(); ++y)
        for (uint32_t x = 0; x < picture.width(); ++x)
            if (picture.ink(x, y))
                for (uint32_t dy = 0; dy < down; ++dy)
                    for (uint32_t dx = 0; dx < across; ++dx) result.set(x * across + dx, y * down + dy);
    return result;
}

// A single ink dot at (4,2) gives the box 4,2 to 5,3, so width is right - left.
std::optional<Box> inkBox(const emulator::Picture &picture) {
    std::optional<Box> box;
    for (uint32_t y = 0; y < picture.height(); ++y)
        for (uint32_t x = 0; x < picture.width(); ++x) {
            if (!picture.ink(x, y)) continue;
            if (!box) box = Box{x, y, x + 1, y + 1};
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    return box;
}

}  // namespace emulator_test

namespace emulator {

// Declared in namespace emulator so gtest finds it by argument-dependent lookup when a failed
// assertion prints Picture values.
void PrintTo(const Picture &picture, std::ostream *out) {
    *out << picture.width() << " x " << picture.height() << " dots, " << picture.inkCount() << " of ink";
    if (const auto box = emulator_test::inkBox(picture))
        *out << " from " << box->left << "," << box->top << " to " << box->right << "," << box->bottom;
}

}  // namespace emulator
