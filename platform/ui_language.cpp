/*
 * Maps a program's stored interface language to the enum and back through its UiLanguageRules.
 * Stored values must match the names exactly, case included. The first-start choice checks the
 * simplified identifiers before the traditional ones.
 */
#include "platform/ui_language.h"

#include <algorithm>

namespace platform {

std::optional<UiLanguage> LanguageFromStored(const UiLanguageRules &rules, std::string_view value) {
    for (UiLanguage language : kUiLanguages)
        if (value == rules.storedNames[ColumnOf(language)]) return language;
    // An identifier listed under both Chinese variants chooses Simplified Chinese, because that
    // list is checked first.
    if (rules.unknownIsEnglish) return UiLanguage::English;
    return std::nullopt;
}

std::string_view StoredName(const UiLanguageRules &rules, UiLanguage language) {
    return rules.storedNames[ColumnOf(language)];
}

UiLanguage LanguageForSystem(const UiLanguageRules &rules, int systemLanguageId) {
    const auto among = [systemLanguageId](const std::vector<int> &ids) {
        return std::find(ids.begin(), ids.end(), systemLanguageId) != ids.end();
    };
    if (among(rules.simplifiedIds)) return UiLanguage::SimplifiedChinese;
    if (among(rules.traditionalIds)) return UiLanguage::TraditionalChinese;
    return UiLanguage::English;
}

}  // namespace platform
