// The character sets of a group as users see them. Their names come from the top-level
// element of Setting.xml named by the group's key ("ISO", "ANSI2", ...): one child per set in
// table order, named "CharSet" + N (N its table index) when single-byte-only languages can use
// it, and exactly "CharSet" when they cannot. The "Asia" group has a fixed list instead.
// Every call reads the file anew; names are UTF-8 as the file holds them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace fonts {

// The character-set combo's entries for `group`, in table order. When setSizeSupport is 0 the
// sets named exactly "CharSet" are left out. CharsetError: NoSuchGroup, SettingsUnreadable,
// GroupMissing, EmptyName.
std::vector<std::string> CharsetNames(const std::filesystem::path &settingFile, int group, const BitmapFontCapabilities &prop);

// The name of the entry at `position` of that list; also NoSuchSet.
std::string CharsetDisplayName(const std::filesystem::path &settingFile, int group, int position,
                               const BitmapFontCapabilities &prop);

// The table index of the entry at `position`. For single-byte-only languages (setSizeSupport
// 0, any group but "Asia") it is the N of the entry's name "CharSet" + N; otherwise the
// position itself. CharsetError as CharsetNames, and NoSuchSet for a position outside the
// list, an entry not named "CharSet" + N, or an N outside the group.
int TableIndexAt(const std::filesystem::path &settingFile, int group, int position, const BitmapFontCapabilities &prop);

// The whole list at once, each entry with its table index, from one reading of the file: what
// CharsetNames and TableIndexAt say of every position, and the first error either would throw.
struct ListedCharset {
    std::string name;
    int table = 0;
};
std::vector<ListedCharset> CharsetList(const std::filesystem::path &settingFile, int group, const BitmapFontCapabilities &prop);

}  // namespace fonts
