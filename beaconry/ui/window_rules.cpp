/*
 * Pure mappings from the window's state to what its menus, dialogs and help show: selection to
 * enabled list commands, pause state to monitoring commands, interface language to and from menu
 * command numbers, language to help page, and texts for a second start and for messages. Nothing
 * here touches a widget, so each can be called without a window.
 */
#include "beaconry/ui/window_rules.h"

#include <algorithm>
#include <array>

#include "beaconry/ui/command_numbers.h"
#include "link/message_numbers.h"

namespace beaconry {

// An empty selection, or one holding any installed printer, disables Change and Delete alike.
ListMenuState ListMenuFor(std::span<const RowKind> selected) {
    const bool editable = !selected.empty() &&
                          std::none_of(selected.begin(), selected.end(), [](RowKind kind) { return kind == RowKind::Installed; });
    return {true, editable, editable};
}

MonitoringMenuState MonitoringMenuFor(bool paused) { return {paused, !paused}; }

int LanguageCommand(platform::UiLanguage language) {
    switch (language) {
    case platform::UiLanguage::SimplifiedChinese: return numbers::kSimplifiedChinese;
    case platform::UiLanguage::TraditionalChinese: return numbers::kTraditionalChinese;
    case platform::UiLanguage::English: break;
    }
    return numbers::kEnglish;
}

// Inverts LanguageCommand by trying each language of platform::kUiLanguages; a number none of them
// gives yields nullopt.
std::optional<platform::UiLanguage> LanguageOfCommand(int command) {
    for (platform::UiLanguage language : platform::kUiLanguages)
        if (LanguageCommand(language) == command) return language;
    return std::nullopt;
}

std::filesystem::path HelpPage(const std::filesystem::path &programFolder, platform::UiLanguage language) {
    return programFolder / "Guide" / (language == platform::UiLanguage::English ? "Guide_EN.html" : "Guide_CN.html");
}

std::string_view AnotherInstanceText(int systemLanguageId) {
    switch (systemLanguageId) {
    case 0x0404:
    case 0x0C04:
    case 0x1004: return "另一個“Beaconry”程序已經在運行！";
    case 0x0804: return "另一个“Beaconry”程序已经在运行！";
    default: return "Another \"Beaconry\" is running!";
    }
}

std::u16string WithVersion(std::u16string text, std::string_view version) {
    // Only the first %1 is replaced, and each byte of version is widened on its own to one UTF-16
    // unit, so only ASCII versions come through as written.
    if (const std::size_t at = text.find(u"%1"); at != std::u16string::npos)
        text.replace(at, 2, std::u16string(version.begin(), version.end()));
    return text;
}

std::string MessageText(int number, platform::UiLanguage language) {
    if (number == messages::kNoNetworkPrinter) {
        constexpr std::array<std::string_view, 3> kTexts{"没有找到网络打印机。", "沒有找到網路印表機。",
                                                         "No network printer was found."};
        // platform::ColumnOf has to give 0, 1 or 2 here, the size of kTexts.
        return std::string(kTexts[platform::ColumnOf(language)]);
    }
    return "Message " + std::to_string(number);
}

}  // namespace beaconry
