/*
 * Splits a code range into preview pages. FileOrder pages are cut by glyph count alone; the other
 * modes walk the characters in table order and open a page when the current one is full or, for
 * large MBCS ranges, when the lead byte changes.
 */
#include "fonts/preview_pages.h"

#include <algorithm>

#include "fonts/character_walk.h"
#include "fonts/charset_error.h"

namespace fonts {
namespace {

std::vector<PreviewPage> fileOrderPages(int32_t glyphCount) {
    std::vector<PreviewPage> pages;
    for (int32_t first = 0; first < glyphCount; first += kPageCells)
        pages.push_back({{-1, -1}, {-1, -1}, first, std::min(kPageCells, glyphCount - first)});
    return pages;
}

// Whether `character` opens a new page after `page`.
bool opensPage(const PreviewPage &page, uint32_t pageLead, const Character &character, bool byLeadByte) {
    return page.count == kPageCells || (byLeadByte && (character.code >> 8) != pageLead);
}

}  // namespace

std::vector<PreviewPage> SplitIntoPages(const CodeRange &range, CodeMode mode) {
    if (range.charCount < 1) throw CharsetError(CharsetError::Cause::BadRange, "a code range without characters");
    if (mode == CodeMode::FileOrder) return fileOrderPages(range.charCount);

    // In MBCS the lead byte splits pages only when the range has more than 256 characters; smaller
    // ranges are cut by count alone.
    const bool byLeadByte = mode == CodeMode::Mbcs && range.charCount > kPageCells;
    std::vector<PreviewPage> pages;
    uint32_t pageLead = 0;
    ForEachCharacter(range, mode, [&](const Character &character) {
        const CharacterPosition position{character.run, character.offset};
        if (pages.empty() || opensPage(pages.back(), pageLead, character, byLeadByte)) {
            pages.push_back({position, position, character.index, 0});
            // The lead byte is kept from the page's first character, so every later character is
            // compared against it.
            pageLead = character.code >> 8;
        }
        pages.back().last = position;
        ++pages.back().count;
    });
    return pages;
}

}  // namespace fonts
