/*
 * Walks the characters a CodeRange selects from its code table, checking the whole record first so
 * a bad one throws before any callback runs. selectedSpan gives each row's offset interval, and
 * both the check and the walk use it. The index keeps counting across rows.
 */
#include "fonts/character_walk.h"

#include <string>

#include "fonts/charset_error.h"

namespace fonts {
namespace {

// The offsets of `row` that the selection covers, [begin, end).
struct Span {
    int32_t begin;
    int32_t end;
};

// Only the first and last rows are trimmed. For example, firstRow 2 offset 5 to lastRow 4 offset 9
// covers row 2 from 5 to its run's end, all of row 3, and row 4 offsets 0 to 9.
Span selectedSpan(const CodeRange &range, const CodeTable &table, int32_t row) {
    return {row == range.firstRow ? range.firstOffset : 0,
            row == range.lastRow ? range.lastOffset + 1 : table.run(row).count};
}

[[noreturn]] void badRange(const char *why) {
    throw CharsetError(CharsetError::Cause::BadRange, std::string("the code range does not fit its table: ") + why);
}

// Checks the whole record before anything is visited, so a bad one never reads past its table.
void checkRange(const CodeRange &range, const CodeTable &table) {
    if (!range.table || range.rowCount < 1) badRange("no runs");
    if (range.firstRow < 0 || range.lastRow < range.firstRow || range.lastRow >= range.rowCount)
        badRange("rows outside the table");
    // The sum uses 64 bits so that adding many run counts cannot overflow before it is compared
    // with charCount.
    int64_t count = 0;
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
        const Span span = selectedSpan(range, table, row);
        if (span.begin < 0 || span.end > table.run(row).count || span.begin >= span.end)
            badRange("offsets outside their runs");
        count += span.end - span.begin;
    }
    if (count != range.charCount) badRange("charCount differs from the characters selected");
}

}  // namespace

void ForEachCharacter(const CodeRange &range, CodeMode mode, const std::function<void(const Character &)> &visit) {
    const CodeTable table(range.table, range.rowCount, mode);
    checkRange(range, table);
    int32_t index = 0;
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
        const CodeRun run = table.run(row);
        const Span span = selectedSpan(range, table, row);
        // Code and Unicode value are both the run's start plus the offset, so consecutive offsets
        // give consecutive values.
        for (int32_t offset = span.begin; offset < span.end; ++offset)
            visit({index++, row, offset, run.code + static_cast<uint32_t>(offset),
                   run.unicode + static_cast<char32_t>(offset)});
    }
}

std::vector<char32_t> UnicodeCharacters(const CodeRange &range, CodeMode mode) {
    std::vector<char32_t> characters;
    ForEachCharacter(range, mode, [&](const Character &character) { characters.push_back(character.unicode); });
    return characters;
}

}  // namespace fonts
