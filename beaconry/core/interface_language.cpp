/*
 * Reads and writes the interface language in Config.ini under the configuration folder.
 * StoredLanguage only reads, StartLanguage reads and then writes the result back, and
 * LanguageFromOption maps the command-line names.
 */
#include "beaconry/core/interface_language.h"

#include "platform/profile_store.h"

namespace beaconry {
namespace {

constexpr std::string_view kSection = "Language";
constexpr std::string_view kKey = "CurLanguage";

std::filesystem::path ConfigFile(const std::filesystem::path &folder) { return folder / "Config.ini"; }

}  // namespace

const platform::UiLanguageRules &LanguageRules() {
    static const platform::UiLanguageRules rules{
        {"SimpleChinese", "TraditionalChinese", "English"},
        platform::UiLanguage::English,
        true,
        {0x0804},
        {0x0404, 0x0C04, 0x1004},
    };
    return rules;
}

platform::UiLanguage StoredLanguage(const std::filesystem::path &configFolder, int systemLanguageId) {
    std::error_code error;
    // A missing folder counts as a first start, so the system language decides.
    if (!std::filesystem::is_directory(configFolder, error))
        return platform::LanguageForSystem(LanguageRules(), systemLanguageId);
    const platform::ProfileStore store(ConfigFile(configFolder));
    const std::optional<std::string> value = store.find(kSection, kKey);
    // A folder without the key uses the rules' whenMissing value, not the system language.
    if (!value) return LanguageRules().whenMissing;
    return platform::LanguageFromStored(LanguageRules(), *value).value_or(platform::UiLanguage::English);
}

platform::UiLanguage StartLanguage(const std::filesystem::path &configFolder, int systemLanguageId) {
    std::error_code error;
    // Whether the folder existed is recorded before reading, since StoredLanguage treats a missing
    // folder as a first start.
    const bool existed = std::filesystem::is_directory(configFolder, error);
    const platform::UiLanguage language = StoredLanguage(configFolder, systemLanguageId);
    // If the folder cannot be created, the chosen language is returned unwritten. Otherwise it is
    // written back even when it was just read, so a stored unknown name is replaced.
    if (!existed && !std::filesystem::create_directories(configFolder, error)) return language;
    StoreLanguage(configFolder, language);
    return language;
}

bool StoreLanguage(const std::filesystem::path &configFolder, platform::UiLanguage language) {
    platform::ProfileStore store(ConfigFile(configFolder));
    return store.write(kSection, kKey, platform::StoredName(LanguageRules(), language));
}

std::optional<platform::UiLanguage> LanguageFromOption(std::string_view option) {
    if (option == "en") return platform::UiLanguage::English;
    if (option == "zh_CN") return platform::UiLanguage::SimplifiedChinese;
    if (option == "zh_TW") return platform::UiLanguage::TraditionalChinese;
    return std::nullopt;
}

}  // namespace beaconry
