/*
 * Holds the fixed table of character-set groups and answers lookups on it by group index and table
 * set. Each lookup that takes a group index goes through GroupAt, which throws for an index
 * outside the table.
 */
#include "fonts/charset_groups.h"

#include "fonts/bitmap_font_capabilities.h"

#include <array>

#include "fonts/charset_error.h"

namespace fonts {
namespace {

constexpr std::array<CharsetGroup, kGroupCount> kGroups{{
    {"ISO 8859", {"ISO", "ISO"}, {15, 15}},
    {"OEM", {"OEM", "OEM"}, {15, 15}},
    {"ANSI", {"ANSI", "ANSI2"}, {14, 18}},
    {"MAC", {"MAC", "MAC"}, {6, 6}},
    {"IBM EBCDIC", {"IBM", "IBM"}, {6, 6}},
    {"APPLE Mac OS", {"APPLE", "APPLE2"}, {25, 29}},
    {"JIS", {"JIS", "JIS2"}, {4, 5}},
    {"KSC", {"KSC", "KSC2"}, {4, 5}},
    {"ADOBE", {"ADOBE", "ADOBE"}, {3, 3}},
    {"Other", {"OTHER", "OTHER"}, {11, 11}},
    {"Asia", {"", ""}, {5, 5}},
}};

constexpr std::array<std::string_view, 5> kAsiaNames{"GB2312", "Big5", "JIS", "KSC", "GB18030-2000"};

// TableSet values are 1 and 2; this maps them to array columns 0 and 1.
int column(TableSet tableSet) { return tableSet == TableSet::First ? 0 : 1; }

}  // namespace

std::span<const CharsetGroup> CharsetGroups() { return kGroups; }

const CharsetGroup &GroupAt(int group) {
    if (group < 0 || group >= kGroupCount)
        throw CharsetError(CharsetError::Cause::NoSuchGroup, "no character-set group " + std::to_string(group));
    return kGroups[static_cast<std::size_t>(group)];
}

std::vector<std::string> GroupComboEntries(const BitmapFontCapabilities &prop) {
    std::vector<std::string> entries;
    for (int group = 0; group < kGroupCount; ++group)
        if (group != kAsiaGroup || prop.asiaOffered()) entries.emplace_back(kGroups[group].text);
    return entries;
}

std::string_view GroupKey(int group, TableSet tableSet) { return GroupAt(group).keys[column(tableSet)]; }

int SetCount(int group, TableSet tableSet) { return GroupAt(group).setCounts[column(tableSet)]; }

// For example, MAC (group 3) has 15 + 15 + 18 = 48 sets before it in table set 2, and 15 + 15 + 14
// = 44 in table set 1.
int SetsBefore(int group, TableSet tableSet) {
    // GroupAt is called only so that an out-of-range group throws.
    GroupAt(group);
    int sets = 0;
    for (int lower = 0; lower < group; ++lower) sets += kGroups[lower].setCounts[column(tableSet)];
    return sets;
}

std::span<const std::string_view> AsiaCharsetNames() { return kAsiaNames; }

}  // namespace fonts
