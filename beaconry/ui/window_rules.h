// The window's rules that need no window: which commands are enabled, which language entry is
// checked, where help is, what a second start says.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "beaconry/core/row.h"
#include "platform/ui_language.h"

namespace beaconry {

// The list menu: Add is always enabled; Change and Delete only when rows are selected and none
// of them is an installed printer (those follow the print spooler).
struct ListMenuState {
    bool add = true;
    bool change = false;
    bool remove = false;
};
ListMenuState ListMenuFor(std::span<const RowKind> selected);

// Start and stop monitoring are opposite: only the one that changes something is enabled.
struct MonitoringMenuState {
    bool start = false;
    bool stop = true;
};
MonitoringMenuState MonitoringMenuFor(bool paused);

// The language entries: 32790 Simplified Chinese, 32795 Traditional Chinese, 32789 English.
int LanguageCommand(platform::UiLanguage language);
std::optional<platform::UiLanguage> LanguageOfCommand(int command);

// The user guide of the language: Guide/Guide_CN.html for both Chinese, Guide/Guide_EN.html
// for English.
std::filesystem::path HelpPage(const std::filesystem::path &programFolder, platform::UiLanguage language);

// What a second start says, in the system's language (its Windows identifier): Traditional
// Chinese for 0x0404, 0x0C04 and 0x1004, Simplified Chinese for 0x0804, English otherwise.
std::string_view AnotherInstanceText(int systemLanguageId);

// A text with "%1" in it names the version there; others stand as they are.
std::u16string WithVersion(std::u16string text, std::string_view version);

// The few messages the monitor's dialogs can show (602: no network printer found), in the
// interface language; other numbers are named by their number.
std::string MessageText(int number, platform::UiLanguage language);

}  // namespace beaconry
