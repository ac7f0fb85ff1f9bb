// The interface language of the programs: one of three, stored in each program's Config.ini
// under its own names and chosen at first start from the system's language. The programs
// differ in how they spell the stored values, which system languages mean Traditional Chinese
// and what an unknown stored value means, so each describes its own rules and both read them
// through the functions here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The index is the column of every three-language text table.
enum class UiLanguage : int { SimplifiedChinese = 0, TraditionalChinese = 1, English = 2 };
inline constexpr std::array<UiLanguage, 3> kUiLanguages = {UiLanguage::SimplifiedChinese,
                                                          UiLanguage::TraditionalChinese, UiLanguage::English};
constexpr std::size_t ColumnOf(UiLanguage language) { return static_cast<std::size_t>(language); }
// The language at a list position (the language dialog and menus list them in enum order).
constexpr std::optional<UiLanguage> UiLanguageAt(int index) {
    if (index < 0 || index >= int(kUiLanguages.size())) return std::nullopt;
    return kUiLanguages[std::size_t(index)];
}

// A program's rules for its stored language.
struct UiLanguageRules {
    // The Config.ini value of each language, in enum order.
    std::array<std::string_view, 3> storedNames;
    // What a missing value reads as.
    UiLanguage whenMissing = UiLanguage::English;
    // Whether any other value reads as English; otherwise it reads as nothing (a bad setting).
    bool unknownIsEnglish = false;
    // The Windows language identifiers (see SystemLanguageId) that choose each Chinese.
    std::vector<int> simplifiedIds;
    std::vector<int> traditionalIds;
};

// The language a stored value names under the rules; nothing for a value they refuse.
std::optional<UiLanguage> LanguageFromStored(const UiLanguageRules &rules, std::string_view value);
std::string_view StoredName(const UiLanguageRules &rules, UiLanguage language);
// The language a first start chooses for a system language identifier (English for any other).
UiLanguage LanguageForSystem(const UiLanguageRules &rules, int systemLanguageId);

}  // namespace platform
