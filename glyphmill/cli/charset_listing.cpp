#include "glyphmill/cli/charset_listing.h"

#include "fonts/charset_catalogue.h"
#include "fonts/charset_groups.h"
#include "fonts/code_range.h"

namespace glyphmill::cli {
namespace {

int32_t characters(const CharsetGroupEntry &group, int position, fonts::CodeMode mode, const CmdUIProp &prop,
                   const std::filesystem::path &settingFile) {
    return fonts::BuildCodeRange(group.group, position, mode, prop, settingFile).charCount;
}

}  // namespace

std::vector<CharsetGroupEntry> ListCharsets(const CmdUIProp &prop, const std::filesystem::path &settingFile) {
    std::vector<CharsetGroupEntry> groups;
    const std::vector<std::string> names = fonts::GroupComboEntries(prop);
    for (int group = 0; group < int(names.size()); ++group) {
        CharsetGroupEntry &entry = groups.emplace_back();
        entry.group = group;
        entry.name = names[group];
        if (const std::string_view key = fonts::GroupKey(group, fonts::TableSetOf(prop)); !key.empty())
            entry.key = std::string(key);
        const std::vector<std::string> sets = fonts::CharsetNames(settingFile, group, prop);
        for (int position = 0; position < int(sets.size()); ++position)
            entry.sets.push_back({position, fonts::TableIndexAt(settingFile, group, position, prop), sets[position],
                                  characters(entry, position, fonts::CodeMode::Mbcs, prop, settingFile),
                                  characters(entry, position, fonts::CodeMode::Unicode, prop, settingFile)});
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
        list.push_back({{"group", group.group},
                        {"name", group.name},
                        {"key", group.key ? nlohmann::ordered_json(*group.key) : nlohmann::ordered_json()},
                        {"sets", std::move(sets)}});
    }
    return list;
}

void PrintCharsets(std::ostream &out, const std::vector<CharsetGroupEntry> &groups) {
    for (const CharsetGroupEntry &group : groups) {
        out << "group " << group.group << ": " << group.name;
        if (group.key) out << " (" << *group.key << ')';
        out << '\n';
        for (const CharsetEntry &set : group.sets)
            out << "  set " << set.position << ": " << set.name << " (table " << set.table << "; " << set.mbcs
                << " characters in MBCS, " << set.unicode << " in Unicode)\n";
    }
}

}  // namespace glyphmill::cli
