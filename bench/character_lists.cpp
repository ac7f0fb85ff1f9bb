/*
 * Holds the benchmark's three character lists in a fixed table and turns a list into the Unicode
 * values it draws. The plane list goes through a run table of its own, and the Asia lists through
 * the group's code range, built from the setting file and the module's options.
 */
#include "bench/character_lists.h"

#include <array>
#include <stdexcept>
#include <string>

#include "fonts/character_walk.h"
#include "fonts/charset_groups.h"
#include "fonts/code_range.h"

namespace bench {
namespace {

// This order is the order of the --list choices and of the report's rows; asiaPosition 0 and 1
// pick the set within the Asia group.
constexpr std::array kLists{
    CharacterList{"gb2312", "GB2312 (Asia)", fonts::CodeMode::Mbcs, "KDXA", 0},
    CharacterList{"big5", "Big5 (Asia)", fonts::CodeMode::Mbcs, "KDXA", 1},
    CharacterList{"unicode", "U+0000-U+FFFF", fonts::CodeMode::Unicode, "KDXZ", -1},
};

// Unicode runs of (first code point, count): U+0000-U+7FFF and U+8000-U+FFFF.
constexpr std::array<uint16_t, 4> kPlaneRuns{0x0000, 0x8000, 0x8000, 0x8000};

}  // namespace

std::span<const CharacterList> CharacterLists() { return kLists; }

const CharacterList &FindList(std::string_view key) {
    std::string known;
    for (const CharacterList &list : kLists) {
        if (list.key == key) return list;
        // The known keys are gathered only for the error message, joined with commas.
        known += (known.empty() ? "" : ", ") + std::string(list.key);
    }
    throw std::invalid_argument("no character list '" + std::string(key) + "' (lists: " + known + ")");
}

CodeRange ListRange(const CharacterList &list, const fonts::BitmapFontCapabilities &prop,
                    const std::filesystem::path &settingFile) {
    // A negative position means the plane; kPlaneRuns holds two (first, count) pairs, so size() /
    // 2 gives 2 runs.
    if (list.asiaPosition < 0)
        return fonts::DescribeRunTable(kPlaneRuns.data(), kPlaneRuns.size() / 2, list.mode);
    return fonts::BuildCodeRange(fonts::kAsiaGroup, list.asiaPosition, list.mode, prop, settingFile);
}

std::vector<char32_t> ListCharacters(const CharacterList &list, const fonts::BitmapFontCapabilities &prop,
                                     const std::filesystem::path &settingFile) {
    return fonts::UnicodeCharacters(ListRange(list, prop, settingFile), list.mode);
}

}  // namespace bench
