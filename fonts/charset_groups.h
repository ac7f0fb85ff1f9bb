// The character-set groups offered for bitmap fonts: the ten groups of the group combo, each
// with its key and number of sets in both table sets, and the fixed "Asia" group.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>


namespace fonts {

struct BitmapFontCapabilities;

// Table set 1 serves languages that take mixed single/double-byte sets; table set 2 splits
// those sets into a double-byte and a single-byte entry for single-byte-only languages.
enum class TableSet { First = 1, Second = 2 };

inline constexpr int kGroupCount = 11;
inline constexpr int kAsiaGroup = 10;

struct CharsetGroup {
    std::string_view text;      // as the group combo shows it
    std::string_view keys[2];   // element of Setting.xml in table set 1, 2 (empty for "Asia")
    int setCounts[2];           // character sets in table set 1, 2
};

// All eleven groups in combo order; "Asia" is the last.
std::span<const CharsetGroup> CharsetGroups();

// The group at `group`; CharsetError (NoSuchGroup) outside 0 to 10.
const CharsetGroup &GroupAt(int group);

// The group combo's entries: the ten groups, and "Asia" when it is offered.
std::vector<std::string> GroupComboEntries(const BitmapFontCapabilities &prop);

std::string_view GroupKey(int group, TableSet tableSet);
int SetCount(int group, TableSet tableSet);
// The character sets of all lower-numbered groups of the table set.
int SetsBefore(int group, TableSet tableSet);

// The five fixed sets of "Asia": "GB2312", "Big5", "JIS", "KSC", "GB18030-2000".
std::span<const std::string_view> AsiaCharsetNames();

}  // namespace fonts
