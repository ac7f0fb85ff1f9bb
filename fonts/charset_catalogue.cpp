/*
 * Reads the group's top-level element of the settings XML and turns its children into combo names
 * and table indices, or uses the fixed Asia list instead. listedSets does the reading and
 * filtering, and the public calls build on it after checking the group index. A table index is
 * either the entry's list position or, for single-byte-only languages, the number parsed from its
 * element name.
 */
#include "fonts/charset_catalogue.h"

#include <tinyxml2.h>

#include <charconv>
#include <string_view>

#include "fonts/charset_error.h"
#include "fonts/charset_groups.h"

namespace fonts {
namespace {

using Cause = CharsetError::Cause;

constexpr std::string_view kLargeSetElement = "CharSet";

struct ListedSet {
    std::string element;  // "CharSet" or "CharSet" + N
    std::string name;
};

// Only a direct text child counts, so an element whose only text sits inside nested elements
// yields an empty name.
std::string firstText(const tinyxml2::XMLElement &element) {
    for (const tinyxml2::XMLNode *node = element.FirstChild(); node; node = node->NextSibling())
        if (const tinyxml2::XMLText *text = node->ToText()) return text->Value();
    return {};
}

// The children of the group's element that the combo lists, with their names.
std::vector<ListedSet> listedSets(const std::filesystem::path &settingFile, int group, const BitmapFontCapabilities &prop) {
    const std::string key(GroupKey(group, prop.tableSet));
    tinyxml2::XMLDocument document;
    if (document.LoadFile(settingFile.c_str()) != tinyxml2::XML_SUCCESS)
        throw CharsetError(Cause::SettingsUnreadable, settingFile.string() + ": " + document.ErrorStr());
    // The key is matched against top-level element names in document order; the first match wins.
    const tinyxml2::XMLElement *section = document.FirstChildElement();
    while (section && key != section->Name()) section = section->NextSiblingElement();
    if (!section) throw CharsetError(Cause::GroupMissing, settingFile.string() + ": no element \"" + key + "\"");

    std::vector<ListedSet> sets;
    for (auto *child = section->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // For single-byte-only languages the plain "CharSet" entries are dropped here, so
        // positions, and the entry number in the EmptyName message, count only the entries kept.
        if (prop.singleByteSetsOnly() && child->Name() == kLargeSetElement) continue;
        ListedSet set{child->Name(), firstText(*child)};
        if (set.name.empty())
            throw CharsetError(Cause::EmptyName, settingFile.string() + ": \"" + key + "\" entry " +
                                                     std::to_string(sets.size()) + " has no name");
        sets.push_back(std::move(set));
    }
    return sets;
}

void checkPosition(int position, std::size_t count, int group) {
    if (position < 0 || static_cast<std::size_t>(position) >= count)
        throw CharsetError(Cause::NoSuchSet, "group " + std::to_string(group) + " lists no set at position " +
                                                 std::to_string(position));
}

// N of an element named "CharSet" + N, or -1.
int tableIndexOfName(std::string_view element) {
    // "CharSet12" gives 12, while "CharSet", "CharSet1x", "CharSetX" and names with any other
    // prefix give -1.
    if (!element.starts_with(kLargeSetElement) || element.size() == kLargeSetElement.size()) return -1;
    const std::string_view digits = element.substr(kLargeSetElement.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size()) return -1;
    return index;
}

// The table an entry names for a single-byte-only language: N of "CharSet" + N, within the group.
int namedTable(const ListedSet &set, int setCount, int group, const std::filesystem::path &settingFile) {
    const int index = tableIndexOfName(set.element);
    if (index < 0 || index >= setCount)
        throw CharsetError(Cause::NoSuchSet, settingFile.string() + ": entry \"" + set.element + "\" of group " +
                                                 std::to_string(group) + " names no table of the group");
    return index;
}

}  // namespace

std::vector<std::string> CharsetNames(const std::filesystem::path &settingFile, int group, const BitmapFontCapabilities &prop) {
    // This call is made only for its NoSuchGroup check, so an out-of-range group throws before the
    // Asia test or any file read.
    GroupAt(group);
    if (group == kAsiaGroup) return {AsiaCharsetNames().begin(), AsiaCharsetNames().end()};
    std::vector<std::string> names;
    for (ListedSet &set : listedSets(settingFile, group, prop)) names.push_back(std::move(set.name));
    return names;
}

std::string CharsetDisplayName(const std::filesystem::path &settingFile, int group, int position,
                               const BitmapFontCapabilities &prop) {
    std::vector<std::string> names = CharsetNames(settingFile, group, prop);
    checkPosition(position, names.size(), group);
    return std::move(names[static_cast<std::size_t>(position)]);
}

int TableIndexAt(const std::filesystem::path &settingFile, int group, int position, const BitmapFontCapabilities &prop) {
    const int setCount = SetCount(group, prop.tableSet);
    // Here position and table index coincide, so only the group's set count is checked and the
    // file is not read.
    if (group == kAsiaGroup || !prop.singleByteSetsOnly()) {
        checkPosition(position, static_cast<std::size_t>(setCount), group);
        return position;
    }
    const std::vector<ListedSet> sets = listedSets(settingFile, group, prop);
    checkPosition(position, sets.size(), group);
    return namedTable(sets[static_cast<std::size_t>(position)], setCount, group, settingFile);
}

std::vector<ListedCharset> CharsetList(const std::filesystem::path &settingFile, int group, const BitmapFontCapabilities &prop) {
    std::vector<ListedCharset> listed;
    const int setCount = SetCount(group, prop.tableSet);
    if (group == kAsiaGroup || !prop.singleByteSetsOnly()) {
        for (std::string &name : CharsetNames(settingFile, group, prop)) {
            const int position = static_cast<int>(listed.size());
            // A file listing more entries than the group has sets fails at the first extra entry:
            // ANSI in table set 1 has 14 sets, so a fifteenth entry (position 14) throws
            // NoSuchSet.
            checkPosition(position, static_cast<std::size_t>(setCount), group);
            listed.push_back({std::move(name), position});
        }
        return listed;
    }
    // Here each table comes from the entry's name, so the list may skip tables or name them out of
    // order.
    for (ListedSet &set : listedSets(settingFile, group, prop)) {
        const int table = namedTable(set, setCount, group, settingFile);
        listed.push_back({std::move(set.name), table});
    }
    return listed;
}

}  // namespace fonts
