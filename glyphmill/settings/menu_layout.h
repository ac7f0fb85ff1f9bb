// The main window's command numbers and its menus as the program carries them before the
// language file relabels them: every menu with its entries, and whether the reduced window (no
// printer link confirmed yet) keeps it. The window builds its menu bar from this table, reduces
// and restores it by it, and the language file's re-created menus follow it.
#pragma once

#include <string_view>
#include <vector>

namespace glyphmill {

enum Command : int {
    kCommandExit = 57665,
    kCommandLinkSettings = 32799,
    kCommandBitmapFont = 32776,
    kCommandFontDownload = 32812,
    kCommandDataFileDownload = 32813,
    kCommandGraphicDownload = 32814,
    kCommandShowResources = 32810,
    kCommandFormat = 32811,
    kCommandDelete = 32798,
    kCommandTestPrint = 32797,
    kCommandLanguage = 32779,
    kCommandHelp = 32786,
    kCommandAbout = 57664,
    kCommandCommonOptions = 161,
    // Tool-bar buttons.
    kButtonLinkSettings = 160,
    kButtonBitmapFont = 159,
    kButtonShowResources = 156,
    kButtonFormat = 157,
};

struct MenuEntry {
    int command;  // 0 for a separator
    std::u16string_view label;
};

struct MenuDefinition {
    std::u16string_view label;
    std::vector<MenuEntry> entries;
    bool inReducedWindow;  // the reduced window keeps it
};

// The menu bar in order.
const std::vector<MenuDefinition> &MainMenus();

// The menus the reduced window leaves out, in order: those that confirming the link settings
// re-creates from the language file.
std::vector<MenuDefinition> RestoredMenus();

}  // namespace glyphmill
