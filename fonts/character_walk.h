// The characters a CodeRange selects, in character-index order: firstRow from firstOffset,
// every whole run between, lastRow up to lastOffset. The glyph renderer draws them in this
// order and the preview lays them out by it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "fonts/code_tables.h"
#include "kdx/module_abi.h"

namespace fonts {

struct Character {
    int32_t index;      // ordinal among the selected characters, from 0
    int32_t run;        // run of the table that holds it
    int32_t offset;     // offset within that run
    uint32_t code;      // the run's code + offset (in a Unicode table, the Unicode value)
    char32_t unicode;   // the run's Unicode value + offset (0 also for a grid code without a character)
};

// Calls visit for every selected character. CharsetError (BadRange) when the record does not
// fit its table (rows or offsets outside it, first after last, or a charCount other than the
// number of selected characters); BadMode for FileOrder. Nothing is visited then.
void ForEachCharacter(const CodeRange &range, CodeMode mode, const std::function<void(const Character &)> &visit);

// The Unicode values of the selected characters, in order.
std::vector<char32_t> UnicodeCharacters(const CodeRange &range, CodeMode mode);

}  // namespace fonts
