/*
 * Applies one named section of a language XML file to a window. The title, Button and Static
 * children go to the dialog target, and Commbox entries go to the dialog with their selection to
 * the lists target. PopupMenu items go to the menu target and ListCtrl headers to the lists
 * target. Controls are matched by their ID attribute, and a null target is skipped, so one section
 * can serve a dialog, a menu or both.
 */
#include "beaconry/ui/language_sections.h"

#include <algorithm>

#include "beaconry/core/interface_language.h"
#include "beaconry/ui/command_numbers.h"

namespace beaconry {
namespace {

using platform::AttributeText;

// The children of element with a "text" attribute, in order.
std::vector<std::u16string> childTexts(const tinyxml2::XMLElement *element) {
    std::vector<std::u16string> texts;
    // Children without a text attribute are skipped, so positions in the result count only
    // children that carry text.
    for (auto *child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (child->Attribute("text")) texts.push_back(AttributeText(child, "text"));
    return texts;
}

std::vector<std::u16string> cut(std::vector<std::u16string> entries, ListMode mode) {
    switch (mode) {
    case ListMode::FirstThree:
        // At most three entries are kept; a shorter list stays as it is.
        if (entries.size() > 3) entries.resize(3);
        return entries;
    case ListMode::FourthOnly:
        // Gives the fourth entry alone, or nothing when there are fewer than four: from five
        // entries only entries[3] is kept.
        if (entries.size() < 4) return {};
        return {entries[3]};
    case ListMode::All: break;
    }
    return entries;
}

template <typename Apply>
void eachChild(const tinyxml2::XMLElement *section, const char *name, Apply apply) {
    // Visits only children with the given tag name, in document order.
    for (auto *element = section->FirstChildElement(name); element; element = element->NextSiblingElement(name))
        apply(element);
}

}  // namespace

std::filesystem::path LanguageFile(const std::filesystem::path &programFolder, platform::UiLanguage language) {
    // For a stored name N this gives programFolder/language/N.xml.
    return programFolder / "language" / (std::string(platform::StoredName(LanguageRules(), language)) + ".xml");
}

ListMode ListModeOf(int mode) {
    // Every value other than 1 or 2, 0 included, means All.
    if (mode == 1) return ListMode::FirstThree;
    if (mode == 2) return ListMode::FourthOnly;
    return ListMode::All;
}

std::u16string MnemonicText(std::u16string text) {
    // Each "#" becomes "&", Qt's mnemonic mark, so "E#xit" underlines the x.
    std::replace(text.begin(), text.end(), u'#', u'&');
    return text;
}

bool NamesLanguageMenu(const std::u16string &text) {
    // Matched by substring, so any menu item whose text contains one of these words is taken for
    // the language submenu.
    for (std::u16string_view name : {u"Language", u"语言", u"語言"})
        if (text.find(name) != std::u16string::npos) return true;
    return false;
}

bool ApplySection(const platform::XmlTextFile &file, std::string_view name, const SectionTargets &targets) {
    const tinyxml2::XMLElement *section = file.section(name);
    // A missing section returns false and changes nothing.
    if (!section) return false;
    platform::DialogTextTarget *dialog = targets.dialog;
    if (dialog && section->Attribute("title")) dialog->setCaption(AttributeText(section, "title"));
    if (dialog) {
        eachChild(section, "Button", [&](const tinyxml2::XMLElement *element) {
            // Only Button texts get the mnemonic conversion; Static texts keep "#" as written.
            dialog->setControlText(element->IntAttribute("ID"), MnemonicText(AttributeText(element, "text")));
        });
        eachChild(section, "Static", [&](const tinyxml2::XMLElement *element) {
            dialog->setControlText(element->IntAttribute("ID"), AttributeText(element, "text"));
        });
        eachChild(section, "Commbox", [&](const tinyxml2::XMLElement *element) {
            const int control = element->IntAttribute("ID");
            dialog->setComboEntries(control, cut(childTexts(element), targets.listMode));
            // select defaults to 0 when absent, and it is applied only when a lists target exists.
            if (targets.lists) targets.lists->selectEntry(control, element->IntAttribute("select", 0));
        });
    }
    if (targets.menu) {
        eachChild(section, "PopupMenu", [&](const tinyxml2::XMLElement *popup) {
            for (auto *item = popup->FirstChildElement(); item; item = item->NextSiblingElement()) {
                if (!item->Attribute("text")) continue;
                const std::u16string text = MnemonicText(AttributeText(item, "text"));
                // The language submenu has no command to key it, so it is found by its text and
                // set at kLanguageMenuPosition; other items are set by their ID, and items with
                // neither are ignored.
                if (NamesLanguageMenu(text)) targets.menu->setTextAt(numbers::kLanguageMenuPosition, text);
                else if (item->Attribute("ID")) targets.menu->setCommandText(item->IntAttribute("ID"), text);
            }
        });
    }
    if (targets.lists) {
        eachChild(section, "ListCtrl", [&](const tinyxml2::XMLElement *element) {
            targets.lists->setColumnHeaders(element->IntAttribute("ID"), childTexts(element));
        });
    }
    // True once the section exists, whatever targets were given.
    return true;
}

}  // namespace beaconry
