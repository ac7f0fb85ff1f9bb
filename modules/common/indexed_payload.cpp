/*
 * Lays out an indexed bitmap font payload: a zero-filled header, a table of code ranges, one index
 * entry per character, then the caller's glyph bytes copied unchanged. SelectedRuns supplies the
 * selected codes row by row. joinRanges merges rows whose codes continue each other, and each
 * range records where its first index entry sits. IndexedPayloadBound caps the size, and
 * AppendIndexedPayload refuses any payload over it. The stream is touched only after the whole
 * header is built, and multi-byte numbers are written low byte first.
 */
#include "modules/common/indexed_payload.h"

#include <cstring>
#include <vector>

#include "modules/common/selected_characters.h"
#include "platform/text_codec.h"

namespace kdx {
namespace {

struct Range {
    uint32_t first;
    int64_t run;
};

using namespace payload;

// Short entries are used while cellWidth is below kLongEntryFromWidth and long ones from that
// width up; the bound and the layout both call this, so they agree on the entry size.
int32_t indexEntrySize(const FontSetting &font) {
    return font.cellWidth < int32_t(kLongEntryFromWidth) ? kShortEntrySize : kLongEntrySize;
}

// Little-endian: 0x1234 stores 0x34 at `at` and 0x12 after it, so the buffer must already hold at
// + 2 bytes.
void put16(std::vector<uint8_t> &buffer, size_t at, uint32_t value) {
    buffer[at] = static_cast<uint8_t>(value);
    buffer[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t> &buffer, size_t at, uint32_t value) {
    put16(buffer, at, value & 0xFFFF);
    put16(buffer, at + 2, value >> 16);
}

// Joins rows whose codes continue each other into one range.
std::vector<Range> joinRanges(const std::vector<SelectedRun> &runs) {
    std::vector<Range> ranges;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i == 0) {
            ranges.push_back({runs[0].firstCode & 0xFFFF, runs[0].count});
        } else if (int64_t(runs[i].firstCode) == int64_t(ranges.back().first) + ranges.back().run) {
            // A row continues the current range when its first code equals the range's first code
            // plus its run: runs {0x20, 10} and {0x2A, 5} become {0x20, 15}, while a following
            // {0x30, 4} opens a new range.
            ranges.back().run += runs[i].count;
        } else {
            ranges.push_back({runs[i].firstCode, runs[i].count});
        }
    }
    return ranges;
}

}  // namespace

int64_t IndexedPayloadBound(const CodeRange &range, const FontSetting &font) {
    if (range.charCount < 0 || font.cellWidth < 0 || font.cellHeight < 0 || range.lastRow < range.firstRow)
        return -1;
    // Each glyph row is padded to whole bytes: width 12 and height 16 give (12 + 7) / 8 = 2 bytes
    // a row, 32 bytes a cell.
    const int64_t cellBytes = (int64_t(font.cellWidth) + 7) / 8 * font.cellHeight;
    return 64 + 8 * (int64_t(range.lastRow) - range.firstRow) +
           int64_t(indexEntrySize(font)) * range.charCount + cellBytes * range.charCount;
}

bool AppendIndexedPayload(StreamBuilder &stream, const CodeRange &range, const FontSetting &font,
                          const WidthTable *widths, const uint8_t *glyphs, int32_t glyphLength) {
    if (!glyphs || glyphLength < 1 || font.cellWidth < 1 || font.cellHeight < 1) return false;
    const bool fixed = IsFixedPitch(font);
    // Proportional fonts take each character's width from the table, so the table must be present.
    if (!fixed && (!widths || range.charCount > 65536)) return false;
    const auto runs = SelectedRuns(range, font.encoding);
    if (!runs) return false;

    const std::vector<Range> ranges = joinRanges(*runs);
    const int64_t count = range.charCount;
    const int64_t entry = indexEntrySize(font);
    const int64_t rangeCount = static_cast<int64_t>(ranges.size());
    const int64_t indexOffset = kHeaderSize + int64_t(kRangeEntrySize) * rangeCount;
    const int64_t glyphOffset = indexOffset + entry * count;
    const int64_t payloadSize = glyphOffset + glyphLength;
    if (payloadSize > IndexedPayloadBound(range, font)) return false;

    // Sized to end exactly where the glyph area starts, and zero-filled, so fields not set below
    // and the unused tail of the font name stay 0.
    std::vector<uint8_t> head(static_cast<size_t>(glyphOffset), 0);
    head[0] = kHeaderSize;
    head[kEncoding] = font.encoding;
    head[kFixedPitch] = static_cast<uint8_t>(font.fixedWidth);
    put32(head, kCharCount, static_cast<uint32_t>(count));
    put16(head, kCellHeight, static_cast<uint32_t>(font.cellHeight));
    put16(head, kCellWidth, static_cast<uint32_t>(font.cellWidth));
    put16(head, kAscent, widths ? widths->ascent : 0);
    put16(head, kCellWidthAgain, static_cast<uint32_t>(font.cellWidth));
    put32(head, kRangeTable, kHeaderSize);
    put32(head, kGlyphArea, static_cast<uint32_t>(glyphOffset));
    put32(head, kIndexEntrySize, static_cast<uint32_t>(entry));
    put32(head, kIndexTable, static_cast<uint32_t>(indexOffset));
    put32(head, kRangeCount, static_cast<uint32_t>(rangeCount));
    put16(head, kUnicodeMark, font.encoding == 1 ? 2 : 0);
    head[kBitsPerByte] = 8;
    head[kIndexWords] = static_cast<uint8_t>(entry / 4);
    const std::string name = platform::ToAnsi(ViewOf(font.fontName));
    std::memcpy(&head[kFontName], name.data(), name.size() < kFontNameBytes ? name.size() : kFontNameBytes);
    put32(head, kVersion, 1);
    put32(head, kPayloadSize, static_cast<uint32_t>(payloadSize));

    int64_t before = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const size_t at = kHeaderSize + kRangeEntrySize * i;
        put16(head, at + kRangeFirst, ranges[i].first);
        put16(head, at + kRangeLast, static_cast<uint32_t>(ranges[i].first + ranges[i].run - 1));
        // Each range points at the index entry of its first character: with runs of 10 and 5 and
        // an entry size of 4, the second range points at indexOffset + 40.
        put32(head, at + kRangeIndex, static_cast<uint32_t>(indexOffset + entry * before));
        before += ranges[i].run;
    }

    uint32_t offset = 0;
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t width = fixed ? static_cast<uint32_t>(font.cellWidth) : widths->widths[i];
        const size_t at = static_cast<size_t>(indexOffset + entry * i);
        // A short entry packs width and glyph offset into one 32-bit word, with the width shifted
        // up by kWidthShift; a long entry stores the width and then the offset as two words.
        if (entry == kShortEntrySize) {
            put32(head, at, (width << kWidthShift) + offset);
        } else {
            put32(head, at, width);
            put32(head, at + 4, offset);
        }
        // Offsets are relative to the glyph area and advance by the padded cell size of each
        // character's width, in index order.
        offset += (width + 7) / 8 * static_cast<uint32_t>(font.cellHeight);
    }

    stream.bytes(head.data(), head.size()).bytes(glyphs, static_cast<size_t>(glyphLength));
    return true;
}

}  // namespace kdx
