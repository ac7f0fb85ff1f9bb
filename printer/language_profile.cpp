#include "printer/language_profile.h"

#include <algorithm>

namespace printing {
namespace {

using enum Memory;
using enum QueryKind;

const std::vector<LanguageProfile> kLanguages = {
    // name, monitor number, memories, list kinds, format deletes files (RAM, FLASH), TrueType,
    // data files, bitmap-font subsets, fonts named by number, font file extension, status queries
    // (local, network), status decoder
    {"KDXZ", 2, {Flash, Ram}, {AllFiles}, {true, false}, true, true, true, false, "ZKZ", {"~HS\r\n", "~HS"},
     DecodeKdxzStatus},
    {"KDXT", 3, {Flash, Ram}, {AllFiles}, {false, false}, true, false, true, false, "ZKT", {"\x1b!?\r\n", "\x1b!?\r\n"},
     DecodeKdxtStatus},
    {"KDXA", 0, {Flash, Ram}, {Fonts, Graphics}, {false, false}, false, false, false, true, "ZKA",
     {"\x01" "A\r\n", "\x01" "A\r\n"}, DecodeKdxaStatus},
    {"KDXC", 4, {Flash}, {AllFiles}, {true, true}, true, false, true, false, "ZKC", {"\x1bh\x1bi", "\x1bh\x1bi"},
     DecodeKdxcStatus},
    {"KDXE", 1, {Flash}, {Fonts, Graphics}, {false, false}, false, false, false, false, "ZKE", {"^ee\r\n", "^ee\r\n"},
     DecodeKdxeStatus},
};

}  // namespace

bool LanguageProfile::hasMemory(Memory memory) const {
    return std::find(memories.begin(), memories.end(), memory) != memories.end();
}

std::span<const LanguageProfile> Languages() { return kLanguages; }

const LanguageProfile *FindLanguage(std::string_view name) {
    for (const LanguageProfile &profile : kLanguages)
        if (profile.name == name) return &profile;
    return nullptr;
}

std::vector<std::string> MemoryNames(std::string_view language) {
    std::vector<std::string> names;
    if (const LanguageProfile *profile = FindLanguage(language))
        for (Memory memory : profile->memories) names.emplace_back(MemoryName(memory));
    return names;
}

}  // namespace printing
