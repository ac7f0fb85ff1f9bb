/*
 * Holds the fixed table of language rows and the lookups over it. Languages hands out the whole
 * table, FindLanguage scans it for an exact name, and MemoryNames turns a row's memories into
 * their names through MemoryName. The table is built once at static initialisation and never
 * changes, so the pointers FindLanguage returns stay valid for the program's life.
 */
#include "printer/language_profile.h"

#include <algorithm>

namespace printer {
namespace {

using enum Memory;
using enum QueryKind;

// Row order is the list order of Languages and of the link dialog, and the first row carries
// kDefaultLanguage's name. formatDeletesFiles always has two entries indexed by Memory, even in
// rows whose printers have only Flash. The KDXA status strings are split into two literals because
// "\x01A" would be read as a single hex escape.
const std::vector<LanguageProfile> kLanguages = {
    {
        .name = "KDXZ",
        .instructionType = 2,
        .memories = {Flash, Ram},
        .listKinds = {AllFiles},
        .formatDeletesFiles = {true, false},
        .trueType = true,
        .dataFile = true,
        .bitmapFontSubsets = true,
        .fontNamedByNumber = false,
        .fontFileExtension = "ZKZ",
        .status = {.local = "~HS\r\n", .network = "~HS"},
        .decodeStatus = DecodeKdxzStatus,
    },
    {
        .name = "KDXT",
        .instructionType = 3,
        .memories = {Flash, Ram},
        .listKinds = {AllFiles},
        .formatDeletesFiles = {false, false},
        .trueType = true,
        .dataFile = false,
        .bitmapFontSubsets = true,
        .fontNamedByNumber = false,
        .fontFileExtension = "ZKT",
        .status = {.local = "\x1b!?\r\n", .network = "\x1b!?\r\n"},
        .decodeStatus = DecodeKdxtStatus,
    },
    {
        .name = "KDXA",
        .instructionType = 0,
        .memories = {Flash, Ram},
        .listKinds = {Fonts, Graphics},
        .formatDeletesFiles = {false, false},
        .trueType = false,
        .dataFile = false,
        .bitmapFontSubsets = false,
        .fontNamedByNumber = true,
        .fontFileExtension = "ZKA",
        .status = {.local = "\x01" "A\r\n", .network = "\x01" "A\r\n"},
        .decodeStatus = DecodeKdxaStatus,
    },
    {
        .name = "KDXC",
        .instructionType = 4,
        .memories = {Flash},
        .listKinds = {AllFiles},
        .formatDeletesFiles = {true, true},
        .trueType = true,
        .dataFile = false,
        .bitmapFontSubsets = true,
        .fontNamedByNumber = false,
        .fontFileExtension = "ZKC",
        .status = {.local = "\x1bh\x1bi", .network = "\x1bh\x1bi"},
        .decodeStatus = DecodeKdxcStatus,
    },
    {
        .name = "KDXE",
        .instructionType = 1,
        .memories = {Flash},
        .listKinds = {Fonts, Graphics},
        .formatDeletesFiles = {false, false},
        .trueType = false,
        .dataFile = false,
        .bitmapFontSubsets = false,
        .fontNamedByNumber = false,
        .fontFileExtension = "ZKE",
        .status = {.local = "^ee\r\n", .network = "^ee\r\n"},
        .decodeStatus = DecodeKdxeStatus,
    },
};

}  // namespace

// A linear search of the row's memories; true only for a memory the row lists.
bool LanguageProfile::hasMemory(Memory memory) const {
    return std::find(memories.begin(), memories.end(), memory) != memories.end();
}

std::span<const LanguageProfile> Languages() { return kLanguages; }

// Uses string_view equality, so case and length must match exactly: "kdxz" or "KDXZ " finds no row
// and gives null.
const LanguageProfile *FindLanguage(std::string_view name) {
    for (const LanguageProfile &profile : kLanguages)
        if (profile.name == name) return &profile;
    return nullptr;
}

// An unknown language leaves names empty rather than failing. A known row gives one name per
// memory, in its row order: KDXC gives one name, KDXZ two.
std::vector<std::string> MemoryNames(std::string_view language) {
    std::vector<std::string> names;
    if (const LanguageProfile *profile = FindLanguage(language))
        for (Memory memory : profile->memories) names.emplace_back(MemoryName(memory));
    return names;
}

}  // namespace printer
