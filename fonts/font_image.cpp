/*
 * Recognises and reads the font image payload written by the modules. IsFontImage checks the
 * header fields, and FindFontImage looks for an image at the file's start or at a later offset.
 * Read validates both range tables and the index entries. It then builds a run table from the
 * ranges at the header's end and copies widths and glyph bytes in range order into the image.
 * fillWidths and range give these out, and the record range returns points into the image's own
 * run table.
 */
#include "fonts/font_image.h"

#include <algorithm>
#include <string>

#include "fonts/code_range.h"
#include "fonts/font_file_error.h"
#include "fonts/glyph_block.h"
#include "kdx/indexed_payload_layout.h"

namespace fonts {
namespace {

// The layout the modules write.
using namespace kdx::payload;

// Little-endian; the caller must keep at + 1 inside the span.
uint32_t u16At(std::span<const uint8_t> bytes, std::size_t at) { return bytes[at] | (uint32_t(bytes[at + 1]) << 8); }

uint32_t u32At(std::span<const uint8_t> bytes, std::size_t at) {
    return u16At(bytes, at) | (u16At(bytes, at + 2) << 16);
}

[[noreturn]] void flaw(const std::string &what) { throw FontFileError("the font image " + what); }

// Whether [offset, offset + size) lies inside a file of `length` bytes, without overflow.
bool inside(uint64_t offset, uint64_t size, std::size_t length) { return offset <= length && size <= length - offset; }

}  // namespace

FontImageCheck IsFontImage(std::span<const uint8_t> file) {
    FontImageCheck check;
    // An empty file returns the default check without setting ok.
    if (file.empty()) return check;
    check.ok = true;
    // Offset 36 says 0 for an MBCS payload and 2 for a Unicode one, matching the encoding byte:
    // the languages that take Unicode fonts only write nothing else, and their fonts must travel
    // too.
    check.isImage = file.size() > 68 && file[0] == kHeaderSize && file[kEncoding] <= 1 && file[kFixedPitch] <= 1 &&
                    u16At(file, kUnicodeMark) == 2u * file[kEncoding] && file[kIndexWords] == 1 &&
                    u32At(file, kVersion) == 1 && u32At(file, kPayloadSize) == file.size();
    return check;
}

std::optional<std::span<const uint8_t>> FindFontImage(std::span<const uint8_t> file) {
    if (IsFontImage(file).isImage) return file;
    // A saved font's payload fills the file's tail exactly, so its stored size says where it
    // starts.
    const std::size_t last = std::min(kSavedHeaderLimit, file.size() > 69 ? file.size() - 69 : 0);
    // Offset 0 was already tried; the one-byte test spares the full check at most offsets.
    for (std::size_t at = 1; at <= last; ++at)
        if (file[at] == kHeaderSize && IsFontImage(file.subspan(at)).isImage) return file.subspan(at);
    return std::nullopt;
}

FontImage FontImage::Read(std::span<const uint8_t> file) {
    if (!IsFontImage(file).isImage)
        flaw("does not start with the header of one, or has 8-byte index entries");
    FontImage image;
    image.mode_ = file[kEncoding] == 1 ? CodeMode::Unicode : CodeMode::Mbcs;
    image.fixedPitch_ = file[kFixedPitch] == 1;
    image.cellHeight_ = int(u16At(file, kCellHeight));
    image.cellWidth_ = int(u16At(file, kCellWidth));
    image.ascent_ = int(u16At(file, kAscent));
    // A zero height would make every glyph zero bytes, and a zero width gives a cell with nothing
    // to draw.
    if (image.cellHeight_ < 1 || image.cellWidth_ < 1) flaw("has a cell of no size");

    const uint32_t rangeTable = u32At(file, kRangeTable);
    const uint32_t glyphArea = u32At(file, kGlyphArea);
    const uint32_t ranges = u32At(file, kRangeCount);
    if (ranges == 0) flaw("has no code ranges");
    // The byte count is computed in 64 bits so that a huge range count cannot wrap to a small
    // size.
    if (!inside(rangeTable, uint64_t(ranges) * kRangeEntrySize, file.size()))
        flaw("has " + std::to_string(ranges) + " ranges at offset " + std::to_string(rangeTable) +
             " that the file of " + std::to_string(file.size()) + " bytes cannot hold");
    if (glyphArea > file.size()) flaw("puts its glyphs at offset " + std::to_string(glyphArea) + ", past its end");
    // Glyph offsets in the index entries count from the glyph area, not from the start of the
    // file.
    const std::span<const uint8_t> glyphBytes = file.subspan(glyphArea);

    // The run table from the ranges at offset 56, the widths and glyphs from those at the range
    // table offset; in images the modules write, both are the same table.
    if (!inside(kHeaderSize, uint64_t(ranges) * kRangeEntrySize, file.size())) flaw("has a range table past its end");
    uint64_t characters = 0;
    uint32_t previousLast = 0;
    for (uint32_t r = 0; r < ranges; ++r) {
        const std::size_t entry = kHeaderSize + r * kRangeEntrySize;
        const uint32_t first = u16At(file, entry + kRangeFirst), last = u16At(file, entry + kRangeLast);
        if (last < first) flaw("has a range that ends (" + std::to_string(last) + ") before it starts");
        // Ranges must ascend strictly: 0x20..0x7E followed by 0x7E..0xA0 is rejected, which keeps
        // codes rising through the run table.
        if (r > 0 && first <= previousLast) flaw("has ranges that overlap or are out of order");
        previousLast = last;
        const uint32_t count = last - first + 1;
        characters += count;
        // Checked after every range, so the total never grows far past the limit.
        if (characters > kMaxCharacters) flaw("holds more than " + std::to_string(kMaxCharacters) + " characters");
        // MBCS runs get Unicode 0, as the image maps no Unicode values for its codes.
        if (image.mode_ == CodeMode::Mbcs)
            image.runTable_.insert(image.runTable_.end(), {uint16_t(first), 0, uint16_t(count)});
        else
            image.runTable_.insert(image.runTable_.end(), {uint16_t(first), uint16_t(count)});
    }

    for (uint32_t r = 0; r < ranges; ++r) {
        const std::size_t entry = rangeTable + r * kRangeEntrySize;
        const uint32_t first = u16At(file, entry + kRangeFirst), last = u16At(file, entry + kRangeLast);
        const uint32_t count = last - first + 1;
        const uint32_t index = u32At(file, entry + kRangeIndex);
        // This second table was not checked above, so last < first is tested again here before
        // count is used.
        if (last < first || !inside(index, uint64_t(count) * kShortEntrySize, file.size()))
            flaw("has an index for range " + std::to_string(r) + " outside the file");
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t value = u32At(file, index + k * kShortEntrySize);
            // Each index entry packs the glyph width above kWidthShift and its offset in the bits
            // of kGlyphOffsetMask.
            const uint32_t width = value >> kWidthShift, offset = value & kGlyphOffsetMask;
            // Rows are padded to whole bytes: width 12 in a 16-dot-high cell takes 2 * 16 = 32
            // bytes.
            const uint64_t size = (uint64_t(width) + 7) / 8 * uint64_t(image.cellHeight_);
            if (!inside(offset, size, glyphBytes.size()))
                flaw("has a glyph (character " + std::to_string(image.widths_.size()) +
                     ") beyond the end of its glyphs");
            image.widths_.push_back(uint16_t(width));
            image.glyphs_.insert(image.glyphs_.end(), glyphBytes.begin() + offset, glyphBytes.begin() + offset + size);
        }
    }
    // Ties the two tables together: the index must give exactly one glyph per character of the
    // header's ranges.
    if (image.widths_.size() != characters) flaw("has index tables that do not match its ranges");
    return image;
}

void FontImage::fillWidths(WidthTable &table) const {
    // Zeroed first, so entries past the image's characters read as width 0.
    std::fill(std::begin(table.widths), std::end(table.widths), uint16_t{0});
    table.ascent = uint16_t(ascent_);
    table.height = uint16_t(cellHeight_);
    table.width = uint16_t(cellWidth_);
    std::copy(widths_.begin(), widths_.end(), std::begin(table.widths));
}

CodeRange FontImage::range() const {
    // The record points into runTable_ and stays valid only while this image lives.
    return DescribeRunTable(runTable_.data(), int32_t(runTable_.size() / RunWidth(mode_)), mode_);
}

}  // namespace fonts
