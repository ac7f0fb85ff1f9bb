// The character lists the bitmap-font benchmark draws: the "Asia" group's GB2312 and Big5 sets
// as KDXA, the language that offers that group, takes them, and every code point of the Basic
// Multilingual Plane as one Unicode list for KDXZ.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/code_tables.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace bench {

struct CharacterList {
    std::string_view key;       // as --list takes it
    std::string_view title;     // as the table shows it
    fonts::CodeMode mode;
    std::string_view language;  // the module that wraps the font
    int asiaPosition;           // the set's position in the "Asia" group; -1 for the plane
};

std::span<const CharacterList> CharacterLists();

// The list called key; std::invalid_argument naming the known keys otherwise.
const CharacterList &FindList(std::string_view key);

// The list's code range: an "Asia" set built from settingFile for a language whose fonts::BitmapFontCapabilities
// offers that group, or the whole plane described by a run table of its own (a run counts at
// most 65,535 characters, so the plane takes two). CharsetError as BuildCodeRange.
CodeRange ListRange(const CharacterList &list, const fonts::BitmapFontCapabilities &prop,
                    const std::filesystem::path &settingFile);

// The Unicode values of the range, in order; 0 marks a grid code without a character.
std::vector<char32_t> ListCharacters(const CharacterList &list, const fonts::BitmapFontCapabilities &prop,
                                     const std::filesystem::path &settingFile);

}  // namespace bench
