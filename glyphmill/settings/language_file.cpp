/*
 * Reads Setting.xml and the language files through an XML loader, finding top-level sections by
 * name and copying their texts into dialogs, menus and pop-ups through the target interfaces.
 * Every function loads its file anew and keeps no parsed state, so a changed file shows on the
 * next call. The apply functions change only what the file holds: a missing control, entry or
 * caption leaves the target's current text in place.
 */
#include "glyphmill/settings/language_file.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "glyphmill/settings/menu_layout.h"
#include "platform/text_codec.h"
#include "platform/xml_text_file.h"

namespace glyphmill {

using platform::AttributeText;
using platform::ElementText;
using LoadedFile = platform::XmlTextFile;

std::optional<int> ReadComType(const std::filesystem::path &settingFile) {
    LoadedFile file(settingFile);
    const tinyxml2::XMLElement *section = file.section("ComType");
    const tinyxml2::XMLElement *type = section ? section->FirstChildElement("Type") : nullptr;
    if (!type) return std::nullopt;
    const char *text = type->GetText();
    // strtol reads leading digits, so "2" and "2x" both give 2; an empty element gives 0 and, like
    // 3 or any other number, ends as 1.
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value == 2 ? 2 : 1;
}

std::optional<std::u16string> LookupMessage(const std::filesystem::path &languageFile, int number) {
    // An empty path means the language is not known yet; nothing is returned and no file is
    // opened.
    if (languageFile.empty()) return std::nullopt;
    LoadedFile file(languageFile);
    const tinyxml2::XMLElement *warn = file.section("Warn");
    if (!warn) return std::nullopt;
    // Message 201 is looked up as the element "Title201" under "Warn".
    const std::string name = "Title" + std::to_string(number);
    const tinyxml2::XMLElement *entry = warn->FirstChildElement(name.c_str());
    if (!entry) return std::nullopt;
    return ElementText(entry);
}

bool ApplyDialogTexts(const std::filesystem::path &languageFile, platform::DialogTextTarget &dialog, int number) {
    // Checked before the file is loaded, so a non-positive number costs no read.
    if (number <= 0) return false;
    LoadedFile file(languageFile);
    const tinyxml2::XMLElement *section = file.section("Dlg" + std::to_string(number));
    if (!section) return false;
    // The caption comes from the section's first child, whatever its name, and an empty one keeps
    // the dialog's current caption.
    if (const std::u16string caption = ElementText(section->FirstChildElement()); !caption.empty())
        dialog.setCaption(caption);
    // Only the controls the dialog reports are looked up, each by "Control<n>" anywhere below the
    // section; controls without an element keep their text.
    for (int control : dialog.controlNumbers())
        if (auto *element = platform::FindDepthFirst(section, "Control" + std::to_string(control)))
            dialog.setControlText(control, ElementText(element));
    for (auto *combo = section->FirstChildElement("Commbox"); combo; combo = combo->NextSiblingElement("Commbox")) {
        std::vector<std::u16string> entries;
        // Items without a "text" attribute are skipped, so a list can be shorter than its items;
        // the box is chosen by the "ID" attribute.
        for (auto *item = combo->FirstChildElement(); item; item = item->NextSiblingElement())
            if (const char *text = item->Attribute("text")) entries.push_back(platform::FromUtf8(text));
        dialog.setComboEntries(combo->IntAttribute("ID"), entries);
    }
    return true;
}

std::optional<std::vector<std::u16string>> SectionTexts(const std::filesystem::path &languageFile,
                                                       const std::string &name, std::size_t count) {
    LoadedFile file(languageFile);
    const tinyxml2::XMLElement *section = file.section(name);
    if (!section) return std::nullopt;
    std::vector<std::u16string> texts;
    // Stops after count children; for example, count 8 on a section of 10 returns the first 8.
    for (auto *e = section->FirstChildElement(); e && texts.size() < count; e = e->NextSiblingElement())
        texts.push_back(ElementText(e));
    // A short section yields nothing rather than a partial list, so callers may index up to count
    // - 1.
    if (texts.size() < count) return std::nullopt;
    return texts;
}

bool ApplyMenuTexts(const std::filesystem::path &languageFile, MenuTextTarget &menu) {
    LoadedFile file(languageFile);
    const tinyxml2::XMLElement *section = file.section("Menu");
    if (!section) return false;
    int items = 0;
    // The counter advances for skipped children too, so at most topLevelCount children are
    // examined, whatever their "Pos".
    for (auto *top = section->FirstChildElement(); top && items < menu.topLevelCount();
         top = top->NextSiblingElement(), ++items) {
        // A missing "Pos" reads as -1 and, like an out-of-range one, skips that child together
        // with its entries.
        const int position = top->IntAttribute("Pos", -1);
        if (position < 0 || position >= menu.topLevelCount()) continue;
        menu.setTopLevelText(position, AttributeText(top, "text"));
        int entries = 0;
        for (auto *entry = top->FirstChildElement(); entry && entries < menu.entryCount(position);
             entry = entry->NextSiblingElement(), ++entries)
            menu.setEntryText(position, entry->IntAttribute("ID"), AttributeText(entry, "text"));
    }
    return true;
}

bool RebuildMenus(const std::filesystem::path &languageFile, MenuTextTarget &menu) {
    LoadedFile file(languageFile);
    const tinyxml2::XMLElement *section = file.section("Menu");
    const tinyxml2::XMLElement *first = section ? section->FirstChildElement("SubMenu2") : nullptr;
    const std::vector<MenuDefinition> restored = RestoredMenus();
    std::vector<const tinyxml2::XMLElement *> menus;
    // All elements are found before anything is inserted: "SubMenu2" for the first restored menu
    // and the next sibling, whatever its name, for each further one. A short section therefore
    // returns false with the menu untouched.
    for (std::size_t i = 0; i < restored.size(); ++i) {
        menus.push_back(i == 0 ? first : (menus.back() ? menus.back()->NextSiblingElement() : nullptr));
        if (!menus.back()) return false;
    }
    for (std::size_t i = 0; i < restored.size(); ++i) {
        // A missing "Pos" defaults to topLevelCount, which appends at the end; any value is
        // clamped into 0..topLevelCount.
        const int position = std::clamp(menus[i]->IntAttribute("Pos", menu.topLevelCount()), 0, menu.topLevelCount());
        menu.insertPopup(position, AttributeText(menus[i], "text"));
        std::vector<int> separators;
        int commands = 0;
        for (const MenuEntry &entry : restored[i].entries) {
            // A separator's index is the number of commands before it: the help menu (language,
            // separator, help, about) gives separators {1} and 3 commands.
            if (entry.command == 0) separators.push_back(commands);
            else ++commands;
        }
        int added = 0;
        // Only as many file entries as the menu has commands are appended, in file order, and the
        // separators are inserted after them.
        for (auto *entry = menus[i]->FirstChildElement(); entry && added < commands;
             entry = entry->NextSiblingElement(), ++added)
            menu.appendEntry(position, entry->IntAttribute("ID"), AttributeText(entry, "text"));
        for (int index : separators) menu.insertSeparator(position, index);
    }
    return true;
}

bool ApplyContextMenuTexts(const std::filesystem::path &languageFile, PopupTextTarget &popup) {
    LoadedFile file(languageFile);
    const tinyxml2::XMLElement *section = file.section("Menu");
    // Every child of "SubMenu4" is applied, with no count limit.
    const tinyxml2::XMLElement *tools = section ? section->FirstChildElement("SubMenu4") : nullptr;
    if (!tools) return false;
    for (auto *entry = tools->FirstChildElement(); entry; entry = entry->NextSiblingElement())
        popup.setEntryText(entry->IntAttribute("ID"), AttributeText(entry, "text"));
    return true;
}

bool HasSection(const std::filesystem::path &path, const std::string &section) {
    return LoadedFile(path).section(section) != nullptr;
}

}  // namespace glyphmill
