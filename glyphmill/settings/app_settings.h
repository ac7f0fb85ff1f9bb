// Glyphmill's own settings in Config.ini: the interface language ("Language") and the printer
// choice ("Printer"). The "Communication" section belongs to the link settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "link/memory.h"
#include "printer/language_profile.h"
#include "platform/profile_store.h"
#include "platform/ui_language.h"

namespace glyphmill {

// The Config.ini path in `folder`. When the folder does not exist it is created and the file
// gets its defaults: the language by the system's language identifier, the link defaults for
// `comType`, the default command language and FLASH. An existing folder is left alone, even without the file.
std::filesystem::path LocateConfig(const std::filesystem::path &folder, int comType, int systemLanguageId);

// Glyphmill's stored language: "SimpifiedChinese", "TraditionalChinese" or "English" (the
// default when missing); any other text is a bad setting. A first start chooses by the system
// language: 2052 Simplified, 1028 Traditional Chinese.
extern const platform::UiLanguageRules kGlyphmillLanguages;

// The stored language; nothing for a value the rules refuse.
std::optional<platform::UiLanguage> ReadLanguage(const platform::ProfileStore &store);
bool WriteLanguage(platform::ProfileStore &store, platform::UiLanguage language);
std::string_view LanguageName(platform::UiLanguage language);
// The language file of a language, relative to the program folder.
std::filesystem::path LanguageFile(platform::UiLanguage language);
// Setting.xml in the program folder: the link choices and the character-set lists.
std::filesystem::path SettingFile(const std::filesystem::path &programFolder);

// The printer choice and the fixed test-print values.
struct PrintSettings {
    std::string cmdType{printer::kDefaultLanguage};
    printer_link::Memory memory = printer_link::Memory::Flash;
    std::u16string x = u"10", y = u"10", rotation = u"0";
    std::u16string testText = u"I am test string!";
};

PrintSettings ReadPrintSetting(const platform::ProfileStore &store);
bool WritePrintSetting(platform::ProfileStore &store, const PrintSettings &settings);

}  // namespace glyphmill
