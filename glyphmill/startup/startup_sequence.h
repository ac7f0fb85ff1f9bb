// What Glyphmill does before its window opens: the connection family from Setting.xml, the
// Config.ini settings, the language module, the link settings and an optional parameter list.
// Each failure ends the start with a numbered message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "glyphmill/settings/app_settings.h"
#include "glyphmill/startup/command_line.h"
#include "link/link_settings.h"
#include "link/message_numbers.h"

namespace glyphmill {

struct StartupEnvironment {
    std::filesystem::path programFolder;
    std::filesystem::path configFolder;     // the folder Config.ini lives in
    int systemLanguageId = 1033;
    std::optional<std::u16string> parameters;  // the parameter list; none when started without
    ModuleBinder bind;
};

struct StartupResult {
    int failureMessage = 0;  // a messages::Message; 0 when the start succeeded
    platform::UiLanguage language = platform::UiLanguage::English;
    std::filesystem::path languageFile;  // empty until the language is known
    std::filesystem::path configFile;
    PrintSettings print;

    bool ok() const { return failureMessage == 0; }
};

StartupResult RunStartupSequence(const StartupEnvironment &environment, printer_link::LinkSettings &link);

// The text shown when Glyphmill is already running, in the interface language.
const char16_t *AlreadyRunningText(platform::UiLanguage language);

// The language a second start speaks: the interface language of the Config.ini in
// configFolder (read, never created) when it names one, otherwise the system's.
platform::UiLanguage SecondStartLanguage(const std::filesystem::path &configFolder, int systemLanguageId);

}  // namespace glyphmill
