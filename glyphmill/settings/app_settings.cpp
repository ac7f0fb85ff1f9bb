/*
 * Reads and writes Glyphmill's own Config.ini entries and derives the file names that depend on
 * the interface language. One rules constant serves the stored language name, the first-start
 * choice by system language and the parse of the stored text, so the three stay consistent. Only
 * LocateConfig writes defaults, and only into a folder it had to create.
 */
#include "glyphmill/settings/app_settings.h"

#include <system_error>

#include "link/communication_section.h"

namespace glyphmill {

// Stored names go in column order Simplified, Traditional, English; unknownIsEnglish is false, so
// an unknown stored name is refused rather than read as English.
const platform::UiLanguageRules kGlyphmillLanguages{
    .storedNames = {"SimpifiedChinese", "TraditionalChinese", "English"},
    .whenMissing = platform::UiLanguage::English,
    .unknownIsEnglish = false,
    .simplifiedIds = {2052},
    .traditionalIds = {1028},
};

std::string_view LanguageName(platform::UiLanguage language) {
    return platform::StoredName(kGlyphmillLanguages, language);
}

std::filesystem::path LanguageFile(platform::UiLanguage language) {
    // For English this gives XML/English.xml, relative to the program folder.
    return std::filesystem::path("XML") / (std::string(LanguageName(language)) + ".xml");
}

std::filesystem::path SettingFile(const std::filesystem::path &programFolder) {
    return programFolder / "XML" / "Setting.xml";
}

std::filesystem::path LocateConfig(const std::filesystem::path &folder, int comType, int systemLanguageId) {
    const std::filesystem::path file = folder / "Config.ini";
    std::error_code error;
    // A failed existence check reports false through error, so it falls through to creating the
    // folder and writing defaults.
    if (std::filesystem::exists(folder, error)) return file;
    std::filesystem::create_directories(folder, error);
    platform::ProfileStore store(file);
    // For a first start with system language 2052 this stores the Simplified Chinese name.
    const platform::UiLanguage language = platform::LanguageForSystem(kGlyphmillLanguages, systemLanguageId);
    store.write("Language", "CurLanguage", std::string(LanguageName(language)));
    printer_link::WriteDefaultCommunicationSection(store, comType);
    store.write("Printer", "CmdType", std::string(printer::kDefaultLanguage));
    store.write("Printer", "MemType", std::string(printer_link::MemoryName(printer_link::Memory::Flash)));
    return file;
}

std::optional<platform::UiLanguage> ReadLanguage(const platform::ProfileStore &store) {
    // A missing key reads as the English name, which the rules accept, so only a present but
    // unknown value yields nothing.
    const std::string missing(LanguageName(kGlyphmillLanguages.whenMissing));
    return platform::LanguageFromStored(kGlyphmillLanguages, store.read("Language", "CurLanguage", missing));
}

bool WriteLanguage(platform::ProfileStore &store, platform::UiLanguage language) {
    return store.write("Language", "CurLanguage", std::string(LanguageName(language)));
}

PrintSettings ReadPrintSetting(const platform::ProfileStore &store) {
    PrintSettings settings;
    settings.cmdType = store.read("Printer", "CmdType", std::string(printer::kDefaultLanguage));
    // Anything but "RAM" selects FLASH, as the modules read the memory type.
    settings.memory = printer_link::MemoryFromName(store.read("Printer", "MemType", "FLASH")).value_or(printer_link::Memory::Flash);
    return settings;
}

bool WritePrintSetting(platform::ProfileStore &store, const PrintSettings &settings) {
    store.write("Printer", "CmdType", settings.cmdType);
    store.write("Printer", "MemType", std::string(printer_link::MemoryName(settings.memory)));
    return true;
}

}  // namespace glyphmill
