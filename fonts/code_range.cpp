/*
 * Builds CodeRange records that say which run table is in use and which of its characters are
 * selected. DescribeRunTable selects a whole table. TableCodeRange first finds a built-in table by
 * its index, and BuildCodeRange first turns a list position into that index through TableIndexAt.
 * NarrowCodeRange then cuts a small MBCS record down to a code interval by walking its runs in
 * order. Records only point at their tables and own nothing.
 */
#include "fonts/code_range.h"

#include <cstdio>
#include <string>

#include "fonts/charset_catalogue.h"
#include "fonts/charset_error.h"

namespace fonts {
namespace {

// Gives two uppercase hex digits per code, e.g. 0x20 and 0x7E become "20..7E"; the six characters
// and the terminator fit the 16-byte buffer.
std::string interval(uint8_t startCode, uint8_t endCode) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X..%02X", startCode, endCode);
    return text;
}

}  // namespace

CodeRange DescribeRunTable(const uint16_t *table, int32_t rowCount, CodeMode mode) {
    // Building the view first makes FileOrder throw BadMode before the empty-table check can throw
    // BadRange, because the constructor calls RunWidth.
    const CodeTable runs(table, rowCount, mode);
    if (!table || rowCount < 1) throw CharsetError(CharsetError::Cause::BadRange, "a code table without runs");
    const CodeRun first = runs.run(0);
    const CodeRun last = runs.run(rowCount - 1);
    const int64_t count = runs.characterCount();
    CodeRange range{};
    range.table = table;
    range.rowCount = rowCount;
    range.firstCode = static_cast<int32_t>(first.code);
    range.lastRow = rowCount - 1;
    range.lastOffset = last.count - 1;
    // The last run's last code: a final run at 0xA1 with count 94 gives lastOffset 93 and lastCode
    // 0xA1 + 93 = 0xFE. firstRow and firstOffset stay 0 from the value-initialisation above.
    range.lastCode = static_cast<int32_t>(last.code) + last.count - 1;
    range.charCount = static_cast<int32_t>(count);
    // Sets above 256 characters are flagged so that NarrowCodeRange leaves them whole.
    range.largeSet = count > 256 ? 1 : 0;
    return range;
}

CodeRange TableCodeRange(TableSet tableSet, int group, int tableIndex, CodeMode mode) {
    const CodeTable table = FindCodeTable(tableSet, group, tableIndex, mode);
    return DescribeRunTable(table.values(), table.runCount(), mode);
}

CodeRange BuildCodeRange(int group, int position, CodeMode mode, const BitmapFontCapabilities &prop,
                         const std::filesystem::path &settingFile) {
    // Called only for its throw, so FileOrder is rejected before TableIndexAt reads the settings
    // file.
    RunWidth(mode);
    return TableCodeRange(prop.tableSet, group, TableIndexAt(settingFile, group, position, prop), mode);
}

CodeRange NarrowCodeRange(const CodeRange &range, CodeMode mode, uint8_t startCode, uint8_t endCode) {
    if (mode != CodeMode::Mbcs || range.largeSet != 0) return range;
    if (!range.table || range.rowCount < 1)
        throw CharsetError(CharsetError::Cause::BadRange, "a code table without runs");
    if (endCode < startCode)
        throw CharsetError(CharsetError::Cause::EmptyInterval, "the code interval ends before it starts");
    const CodeTable table(range.table, range.rowCount, mode);
    CodeRange narrowed = range;
    bool firstFound = false, pastEnd = false;
    int32_t count = 0;
    // Stops at the first code above endCode, so only codes up to the first one past the interval
    // are seen. For a run at 0x20 of 95 codes with interval 0x41..0x5A, the first character is
    // offset 33, the last is offset 58, and the count is 26.
    for (int32_t row = 0; row < table.runCount() && !pastEnd; ++row) {
        const CodeRun run = table.run(row);
        for (int32_t offset = 0; offset < run.count; ++offset) {
            const uint32_t code = run.code + static_cast<uint32_t>(offset);
            if (!firstFound && code >= startCode) {
                narrowed.firstRow = row, narrowed.firstOffset = offset, narrowed.firstCode = static_cast<int32_t>(code);
                firstFound = true;
            }
            if (code > endCode) {
                pastEnd = true;
                break;
            }
            // The last fields also follow codes below startCode, but any code found inside the
            // interval overwrites them. When none is found, count stays 0 and the throw below
            // fires.
            narrowed.lastRow = row, narrowed.lastOffset = offset, narrowed.lastCode = static_cast<int32_t>(code);
            if (firstFound) ++count;
        }
    }
    // A walk that found no code in the interval would leave a record whose first and last
    // characters select what charCount denies, and glyph buffers are sized by charCount.
    if (count == 0)
        throw CharsetError(CharsetError::Cause::EmptyInterval,
                           "no character of the set lies in " + interval(startCode, endCode));
    narrowed.charCount = count;
    return narrowed;
}

}  // namespace fonts
