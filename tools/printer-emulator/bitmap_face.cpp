/*
 * Turns a stored font's bytes into a BitmapFace for one of three layouts, and readBitmapFace picks
 * the layout by the font's format string. Each face checks its header when it is built and throws
 * EmulatorError through unreadable, so a later glyph lookup only has to bound that one glyph. A
 * face keeps a string_view into the font's data, and every GlyphView it returns points into that
 * data too. The StoredObject's data must therefore outlive the face and every view it hands out.
 */
#include "tools/printer-emulator/bitmap_face.h"

#include <map>

#include "tools/printer-emulator/byte_text.h"
#include "tools/printer-emulator/payload_codecs.h"

namespace emulator {
namespace {

[[noreturn]] void unreadable(const StoredObject &font, const std::string &why) {
    throw EmulatorError("the font " + font.name + " cannot be read: " + why);
}

// Rows are padded to whole bytes: a width of 10 dots gives 2 bytes a row.
uint32_t bytesPerRow(uint32_t width) { return (width + 7) / 8; }

// The indexed payload: header fields at fixed offsets, little-endian.
class IndexedFace : public BitmapFace {
public:
    // Any problem that indexedFontProblem reports stops construction before the fixed offsets are
    // read.
    explicit IndexedFace(const StoredObject &font) : data_(font.data) {
        if (const auto problem = indexedFontProblem(data_)) unreadable(font, *problem);
        unicode_ = data_[1] == 1;
        count_ = le32(data_, 4);
        height_ = le16(data_, 8);
        width_ = le16(data_, 10);
        ranges_ = le32(data_, 16);
        glyphs_ = le32(data_, 20);
        entry_ = le32(data_, 24);
        index_ = le32(data_, 28);
        rangeCount_ = le32(data_, 32);
        // An entry is either 4 bytes, with the width in the top 6 bits and the offset in the low
        // 26, or 8 bytes, holding the width and then the offset as two 32-bit words.
        if (entry_ != 4 && entry_ != 8) unreadable(font, "index entries of " + std::to_string(entry_) + " bytes");
        // The sums are made in 64 bits, so a huge count or offset cannot wrap around and pass the
        // bound.
        if (uint64_t(ranges_) + uint64_t(rangeCount_) * 8 > data_.size() ||
            uint64_t(index_) + uint64_t(count_) * entry_ > data_.size() || glyphs_ > data_.size())
            unreadable(font, "its tables run past its end");
    }

    uint32_t cellWidth() const override { return width_; }
    uint32_t cellHeight() const override { return height_; }
    bool unicode() const override { return unicode_; }

    std::optional<GlyphView> glyph(uint32_t code) const override {
        // Ranges are searched in order, 8 bytes each: the first code and the last code (16 bits
        // each), then the position of the range's first index entry. The first range that holds
        // the code decides the result.
        for (uint32_t i = 0; i < rangeCount_; ++i) {
            const size_t range = ranges_ + size_t(i) * 8;
            const uint32_t first = le16(data_, range), last = le16(data_, range + 2);
            if (code < first || code > last) continue;
            // Example: a range 0x41 to 0x5A whose entries start at 1000, with 4-byte entries,
            // reads code 0x43's entry at 1008.
            const uint64_t at = uint64_t(le32(data_, range + 4)) + uint64_t(code - first) * entry_;
            if (at + entry_ > data_.size()) return std::nullopt;
            uint32_t width = 0, offset = 0;
            if (entry_ == 4) {
                // For example, the word 0x0C000010 gives a width of 3 and an offset of 16.
                width = le32(data_, size_t(at)) >> 26;
                offset = le32(data_, size_t(at)) & 0x3FFFFFF;
            } else {
                width = le32(data_, size_t(at));
                offset = le32(data_, size_t(at) + 4);
            }
            const uint64_t size = uint64_t(bytesPerRow(width)) * height_;
            // Index entries are not checked at construction, so each glyph is bounded here, and a
            // bad entry returns empty instead of reading past the data.
            if (uint64_t(glyphs_) + offset + size > data_.size()) return std::nullopt;
            return GlyphView{width, bytesPerRow(width), data_.substr(size_t(glyphs_) + offset, size_t(size))};
        }
        return std::nullopt;
    }

private:
    std::string_view data_;
    bool unicode_ = true;
    uint32_t count_ = 0, height_ = 0, width_ = 0, ranges_ = 0, glyphs_ = 0, entry_ = 4, index_ = 0, rangeCount_ = 0;
};

// KDXA's cells: one per code from the first, or for a GB2312 set one per code of rows of 94
// (trail bytes A1 to FE) from the first code.
class CellFace : public BitmapFace {
public:
    // The fixed header: 1 set-code byte, 4 decimal digits of width, 4 of height, then 8 range
    // characters.
    static constexpr size_t kLayout = 17;

    explicit CellFace(const StoredObject &font) : data_(font.data) {
        if (data_.size() < kLayout) unreadable(font, "it is shorter than its layout fields");
        set_ = data_[0];
        const auto width = decimalValue(data_.substr(1, 4)), height = decimalValue(data_.substr(5, 4));
        if (!width || !height || *width == 0 || *height == 0) unreadable(font, "its cell size cannot be read");
        width_ = uint32_t(*width);
        height_ = uint32_t(*height);
        const std::string_view range = data_.substr(9, 8);
        std::optional<uint64_t> first, count;
        // Set '0' reads the first code as two hex digits at range characters 2 and 3. Set '1'
        // reads a 4-digit hex first code. Both read the count from the last four decimal digits.
        if (set_ == '0') {
            first = hexValue(range.substr(2, 2));
            count = decimalValue(range.substr(4));
        } else if (set_ == '1') {
            first = hexValue(range.substr(0, 4));
            count = decimalValue(range.substr(4));
        } else {
            unreadable(font, "the printer has no code table of set code " + std::string(1, set_));
        }
        if (!first || !count) unreadable(font, "its range field cannot be read");
        first_ = uint32_t(*first);
        count_ = uint32_t(*count);
        // cell_ is the number of bytes in one cell, and the 64-bit product keeps count times cell
        // from wrapping.
        cell_ = uint64_t(bytesPerRow(width_)) * height_;
        if (kLayout + cell_ * count_ > data_.size()) unreadable(font, "it holds fewer cells than its range gives");
    }

    uint32_t cellWidth() const override { return width_; }
    uint32_t cellHeight() const override { return height_; }
    bool unicode() const override { return false; }

    std::optional<GlyphView> glyph(uint32_t code) const override {
        int64_t index = int64_t(code) - first_;
        if (set_ == '1') {
            const int64_t lead = int64_t(code >> 8), trail = int64_t(code & 0xFF);
            if (trail < 0xA1 || trail > 0xFE || code > 0xFFFF) return std::nullopt;
            // In set '1', each lead byte holds 94 cells. Example: with a first code of 0xB0A1, the
            // code 0xB1A3 gives (0xB1-0xB0)*94 + (0xA3-0xA1) - 0 = 96.
            index = (lead - int64_t(first_ >> 8)) * 94 + (trail - 0xA1) - (int64_t(first_ & 0xFF) - 0xA1);
        }
        // This one test also rejects codes before the first one, including trail bytes that come
        // before the first code's trail on its row.
        if (index < 0 || index >= int64_t(count_)) return std::nullopt;
        return GlyphView{width_, bytesPerRow(width_), data_.substr(kLayout + size_t(uint64_t(index) * cell_), size_t(cell_))};
    }

private:
    std::string_view data_;
    char set_ = '0';
    uint32_t width_ = 0, height_ = 0, first_ = 0, count_ = 0;
    uint64_t cell_ = 0;
};

// KDXE's records, by their code byte.
class RecordFace : public BitmapFace {
public:
    // Byte 0 counts the records, byte 1 is skipped, and byte 2 is the height all records share.
    explicit RecordFace(const StoredObject &font) : data_(font.data) {
        if (data_.size() < 3) unreadable(font, "it is shorter than its 3 leading bytes");
        const unsigned count = static_cast<uint8_t>(data_[0]);
        height_ = static_cast<uint8_t>(data_[2]);
        size_t at = 3;
        for (unsigned i = 0; i < count; ++i) {
            if (at + 3 > data_.size()) unreadable(font, "record " + std::to_string(i + 1) + " is cut short");
            const auto code = static_cast<uint8_t>(data_[at]);
            const uint32_t width = static_cast<uint8_t>(data_[at + 1]), stride = static_cast<uint8_t>(data_[at + 2]);
            const size_t size = size_t(stride) * height_;
            // A record's stride must hold all of its width's bits. A later record with the same
            // code replaces the earlier one in the map.
            if (stride < bytesPerRow(width) || at + 3 + size > data_.size())
                unreadable(font, "record " + std::to_string(i + 1) + " does not hold its rows");
            glyphs_[code] = GlyphView{width, stride, data_.substr(at + 3, size)};
            // cellWidth is the widest record, or 0 when the font has no records.
            width_ = std::max(width_, width);
            at += 3 + size;
        }
    }

    uint32_t cellWidth() const override { return width_; }
    uint32_t cellHeight() const override { return height_; }
    bool unicode() const override { return false; }

    std::optional<GlyphView> glyph(uint32_t code) const override {
        const auto found = glyphs_.find(code);
        return found == glyphs_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::string_view data_;
    uint32_t width_ = 0, height_ = 0;
    std::map<uint32_t, GlyphView> glyphs_;
};

}  // namespace

// Format names must match exactly, case included; any other name throws.
std::unique_ptr<BitmapFace> readBitmapFace(const StoredObject &font) {
    if (font.format == "INDEXED") return std::make_unique<IndexedFace>(font);
    if (font.format == "CELLS") return std::make_unique<CellFace>(font);
    if (font.format == "RECORDS") return std::make_unique<RecordFace>(font);
    throw EmulatorError("the font " + font.name + " is kept in no layout this printer reads (\"" + font.format + "\")");
}

}  // namespace emulator
