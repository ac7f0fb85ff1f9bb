// The command table of the main window and the rules that do not need a window: which
// commands are enabled, the tool-bar tool tips by interface language and the help file.
#pragma once

#include <filesystem>
#include <string>

#include "glyphmill/settings/app_settings.h"
#include "glyphmill/settings/menu_layout.h"

namespace glyphmill {

struct CommandState {
    std::string language;         // the current command language
    std::size_t selectedFiles = 0;  // rows selected in the resource list
    bool reduced = false;           // no printer link confirmed yet: File and Communication only
};

// Whether a command can run now. The reduced window runs only what its two menus offer (and
// help): everything else waits until the link is set up from the Communication menu.
bool CommandEnabled(int command, const CommandState &state);

// The tool tip of a tool-bar button by the interface language; empty for other numbers.
std::u16string ToolTipText(int button, platform::UiLanguage language);

// The help page, relative to the program folder: English for English, Chinese otherwise.
std::filesystem::path HelpFile(platform::UiLanguage language);

}  // namespace glyphmill
