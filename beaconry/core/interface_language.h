// Beaconry's interface language: stored in its own Config.ini (section "Language", key
// "CurLanguage") under its own names, chosen from the system language at first start.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/ui_language.h"

namespace beaconry {

// "SimpleChinese", "TraditionalChinese", "English"; anything else reads as English; a first
// start chooses Simplified Chinese for 0x0804 and Traditional Chinese for 0x0404, 0x0C04 and
// 0x1004.
const platform::UiLanguageRules &LanguageRules();

// The window's start: when the configuration folder exists, the stored language (English when
// missing or unknown); otherwise the folder is created and the system's choice taken. Either
// way the value is written back. A folder that cannot be created leaves the system's choice
// unstored.
platform::UiLanguage StartLanguage(const std::filesystem::path &configFolder, int systemLanguageId);

// The same choice without writing anything: for the headless mode, which never changes the
// window's settings.
platform::UiLanguage StoredLanguage(const std::filesystem::path &configFolder, int systemLanguageId);

// The language menu's choice, written at once; false when Config.ini cannot be written.
bool StoreLanguage(const std::filesystem::path &configFolder, platform::UiLanguage language);

// "en", "zh_CN" or "zh_TW" as the headless command line names them.
std::optional<platform::UiLanguage> LanguageFromOption(std::string_view option);

}  // namespace beaconry
