// A character set cut down to the characters a text uses: the product names a shop prints
// need a few hundred of GB2312's 6,768 characters, and a font of those goes over a serial line
// in seconds instead of minutes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fonts/code_tables.h"
#include "kdx/module_abi.h"

namespace fonts {

// A run table of its own with the CodeRange that selects all of it. Keep the object while the
// range is in use: the range points into it.
class CodeSubset {
public:
    CodeSubset(std::vector<uint16_t> values, CodeMode mode, int64_t dropped);
    CodeSubset(const CodeSubset &) = delete;
    CodeSubset &operator=(const CodeSubset &) = delete;

    const CodeRange &range() const { return range_; }
    // Characters of the text that the set does not hold (each counted once).
    int64_t dropped() const { return dropped_; }

private:
    std::vector<uint16_t> values_;
    CodeRange range_;
    int64_t dropped_;
};

// The characters of range (in its order, each once, with their codes) whose Unicode value
// occurs in text (UTF-8), in maximal runs. Control characters of the text are ignored.
// CharsetError: BadMode for FileOrder, BadRange for a range that does not fit its table, and
// EmptyInterval when no character of the text is in the set.
std::unique_ptr<CodeSubset> SubsetCodeRange(const CodeRange &range, CodeMode mode, std::string_view text);

}  // namespace fonts
