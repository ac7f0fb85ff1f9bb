// The character sets a language offers for bitmap fonts, as the generation dialog lists them:
// the group list, and per group its character-set list with the table each entry uses and the
// characters of the set in MBCS and in Unicode.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace glyphmill::cli {

struct CharsetEntry {
    int position = 0;  // in the group's character-set list
    int table = 0;     // the table index within the group
    std::string name;
    int32_t mbcs = 0;     // characters of the MBCS table
    int32_t unicode = 0;  // characters of the Unicode table
};

struct CharsetGroupEntry {
    int group = 0;  // position in the group list
    std::string name;
    std::optional<std::string> key;  // the group's element of Setting.xml; none for "Asia"
    std::vector<CharsetEntry> sets;
};

// Every group the language's options (prop) offer, with its sets named by settingFile.
// fonts::CharsetError when Setting.xml cannot be read or lacks a group.
std::vector<CharsetGroupEntry> ListCharsets(const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile);

// [{"group", "name", "key" (null for "Asia"), "sets": [{"position", "table", "name", "mbcs", "unicode"}]}]
nlohmann::ordered_json CharsetsJson(const std::vector<CharsetGroupEntry> &groups);

// A heading line per group, then a line per set.
void PrintCharsets(std::ostream &out, const std::vector<CharsetGroupEntry> &groups);

}  // namespace glyphmill::cli
