// The built-in code tables: for every character set an MBCS table of runs (code, Unicode,
// count) and a Unicode table of runs (Unicode, count), found by table set, group, table index
// and mode. The values are constant data of the program; a CodeTable only points at them.
#pragma once

#include <cstdint>

#include "fonts/charset_groups.h"

namespace fonts {

// How the characters of a range are numbered: by the set's own codes (MBCS), by Unicode, or,
// for a raw glyph file downloaded without a chosen encoding, only in file order.
enum class CodeMode : int { FileOrder = -1, Mbcs = 0, Unicode = 1 };

// Values per run: 3 for MBCS tables, 2 for Unicode tables; CharsetError (BadMode) otherwise.
int RunWidth(CodeMode mode);

// One run: `count` consecutive codes from `code` that map to `count` consecutive Unicode
// values from `unicode`. In a Unicode table the code is the Unicode value. Unicode 0 marks a
// code of a full code grid that has no character; it is drawn as a blank cell.
struct CodeRun {
    uint32_t code;
    char32_t unicode;
    int32_t count;
};

// A run table as the CodeRange record carries it.
class CodeTable {
public:
    CodeTable(const uint16_t *values, int32_t runCount, CodeMode mode);

    const uint16_t *values() const { return values_; }
    int32_t runCount() const { return runCount_; }
    CodeMode mode() const { return mode_; }
    // The run at `index`, which must be below runCount().
    CodeRun run(int32_t index) const;
    // The characters of all runs, overlapping runs counted each time.
    int64_t characterCount() const;

private:
    const uint16_t *values_;
    int32_t runCount_;
    CodeMode mode_;
};

// The table of the set with table index `tableIndex` in `group` (the index in the group's
// tables, not a position in a filtered list). CharsetError: NoSuchGroup, NoSuchSet, BadMode.
CodeTable FindCodeTable(TableSet tableSet, int group, int tableIndex, CodeMode mode);

}  // namespace fonts
