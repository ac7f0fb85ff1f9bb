/*
 * Builds, for the bitmap-font tools, the list of character-set groups that a language's
 * capabilities offer, and renders it either as JSON or as plain text lines. ListCharsets does all
 * the reading: group names and keys come from the fonts catalogue, set names from the settings
 * file, and character counts from each set's code tables in both encodings. CharsetsJson and
 * PrintCharsets only format that result. They read nothing further, so one list can feed either or
 * both of them.
 */
#include "glyphmill/cli/charset_listing.h"

#include "fonts/charset_catalogue.h"
#include "fonts/charset_groups.h"
#include "fonts/code_range.h"
#include "glyphmill/cli/option_values.h"

namespace glyphmill::cli {
std::vector<CharsetGroupEntry> ListCharsets(const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile) {
    std::vector<CharsetGroupEntry> groups;
    const std::vector<std::string> names = fonts::GroupComboEntries(prop);
    // The group number stored is the index into the combo entries, so the first name listed is
    // group 0, the second group 1, and so on.
    for (int group = 0; group < int(names.size()); ++group) {
        CharsetGroupEntry &entry = groups.emplace_back();
        entry.group = group;
        entry.name = names[group];
        // An empty key leaves entry.key unset, which CharsetsJson later writes as a JSON null.
        if (const std::string_view key = fonts::GroupKey(group, prop.tableSet); !key.empty())
            entry.key = std::string(key);
        // One reading of the group's list; both encodings' counts come from each entry's table.
        const std::vector<fonts::ListedCharset> sets = fonts::CharsetList(settingFile, group, prop);
        for (int position = 0; position < int(sets.size()); ++position) {
            // A set's position in the list and its table index are separate numbers: the counts
            // are looked up by table, while the position is what a user picks with --set.
            const int table = sets[position].table;
            // Takes the MBCS or Unicode table of the same set in the language's table set and
            // keeps only its charCount, so each set costs two table lookups and no extra file
            // reading.
            const auto characters = [&](fonts::CodeMode mode) {
                return fonts::TableCodeRange(prop.tableSet, group, table, mode).charCount;
            };
            // The position is the list index, so the third listed set is recorded as position 2
            // whatever its table number is.
            entry.sets.push_back({position, table, sets[position].name, characters(fonts::CodeMode::Mbcs),
                                  characters(fonts::CodeMode::Unicode)});
        }
    }
    return groups;
}

nlohmann::ordered_json CharsetsJson(const std::vector<CharsetGroupEntry> &groups) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CharsetGroupEntry &group : groups) {
        nlohmann::ordered_json sets = nlohmann::ordered_json::array();
        for (const CharsetEntry &set : group.sets)
            sets.push_back({{"position", set.position},
                            {"table", set.table},
                            {"name", set.name},
                            {"mbcs", set.mbcs},
                            {"unicode", set.unicode}});
        // Each group becomes an object whose "key" is a JSON null when the group has none, and
        // whose sets keep the order of ListCharsets.
        list.push_back({{"group", group.group},
                        {"name", group.name},
                        {"key", group.key ? nlohmann::ordered_json(*group.key) : nlohmann::ordered_json()},
                        {"sets", std::move(sets)}});
    }
    return list;
}

// Writes one heading line per group and one indented line per set. The keys and table numbers are
// left out of this text form.
void PrintCharsets(std::ostream &out, const std::vector<CharsetGroupEntry> &groups) {
    for (const CharsetGroupEntry &group : groups) {
        // The names a user picks by, as the dialog shows them; the keys and tables are --json's.
        out << "group " << group.group << ": " << group.name << '\n';
        for (const CharsetEntry &set : group.sets)
            out << "  set " << set.position << ": " << set.name << " (" << Counted(set.mbcs, "character")
                << " with --encoding mbcs, " << set.unicode << " with unicode)\n";
    }
}

}  // namespace glyphmill::cli
