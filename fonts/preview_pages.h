// The pages of the glyph preview: a 16 x 16 grid shows at most 256 characters at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "fonts/code_tables.h"
#include "kdx/module_abi.h"

namespace fonts {

inline constexpr int32_t kPageCells = 256;

struct CharacterPosition {
    int32_t run;
    int32_t offset;
};

// One page: its characters are the selected characters firstIndex to firstIndex + count - 1,
// from `first` to `last` in the run table. In FileOrder there is no table; both positions
// are {-1, -1} and the page shows the file's glyphs by index.
struct PreviewPage {
    CharacterPosition first;
    CharacterPosition last;
    int32_t firstIndex;
    int32_t count;
};

// The pages of a range:
//  - FileOrder: 256 glyphs per page, in file order;
//  - MBCS with at most 256 characters: one page;
//  - MBCS with more: one page per lead byte (high byte of the code), in table order; a lead
//    byte with more than 256 characters (possible only where runs overlap) continues on the
//    next page, since a page has 256 cells;
//  - Unicode: 256 consecutive characters per page.
// CharsetError (BadRange) for a range without characters or one that does not fit its table.
std::vector<PreviewPage> SplitIntoPages(const CodeRange &range, CodeMode mode);

}  // namespace fonts
