/*
 * Runs the start-up reads in a fixed order, and any of them can end the start. First the
 * connection family comes from the program folder's setting file. Then the located Config.ini
 * gives the interface language, the print setting and the link settings, with the print setting's
 * language module bound in between. An optional parameter list comes last and may replace the
 * language and memory. Two helpers serve a second start: the already-running text and the language
 * it is shown in.
 */
#include "glyphmill/startup/startup_sequence.h"

#include "glyphmill/settings/language_file.h"

namespace glyphmill {

const char16_t *AlreadyRunningText(platform::UiLanguage language) {
    switch (language) {
        case platform::UiLanguage::SimplifiedChinese: return u"程序已在运行！";
        case platform::UiLanguage::TraditionalChinese: return u"程序已在運行！";
        case platform::UiLanguage::English: break;
    }
    return u"The program has been running!";
}

platform::UiLanguage SecondStartLanguage(const std::filesystem::path &configFolder, int systemLanguageId) {
    const std::filesystem::path file = configFolder / "Config.ini";
    std::error_code error;
    // A missing file or a failed check leaves this false, so the system language is used and the
    // file is never created.
    if (std::filesystem::is_regular_file(file, error))
        if (const std::optional<platform::UiLanguage> chosen = ReadLanguage(platform::ProfileStore(file))) return *chosen;
    return platform::LanguageForSystem(kGlyphmillLanguages, systemLanguageId);
}

StartupResult RunStartupSequence(const StartupEnvironment &environment, printer_link::LinkSettings &link) {
    StartupResult result;
    // Records the message and returns the partly filled result, so the config file, language and
    // language file set before the failure still reach the caller.
    auto stop = [&result](int message) {
        result.failureMessage = message;
        return result;
    };

    const std::optional<int> comType = ReadComType(SettingFile(environment.programFolder));
    if (!comType) return stop(messages::kBadSettings);
    link.setComType(*comType);

    // LocateConfig gets the com type just read, so the connection family takes part in choosing
    // which Config.ini is used.
    result.configFile = LocateConfig(environment.configFolder, *comType, environment.systemLanguageId);
    platform::ProfileStore store(result.configFile);
    const std::optional<platform::UiLanguage> language = ReadLanguage(store);
    if (!language) return stop(messages::kBadSettings);
    result.language = *language;
    result.languageFile = environment.programFolder / LanguageFile(*language);

    result.print = ReadPrintSetting(store);
    if (!environment.bind(result.print.cmdType)) return stop(messages::kNoModule);
    if (!link.readFrom(store)) return stop(messages::kBadSettings);

    if (environment.parameters) {
        // The parser starts from the stored choice; a start whose line carries no arguments leaves
        // it unchanged, so copying it back is harmless.
        PrinterChoice choice{result.print.cmdType, result.print.memory};
        if (!ParseCommandLine(*environment.parameters, choice, link, environment.bind))
            return stop(messages::kBadCommandLine);
        result.print.cmdType = choice.language;
        result.print.memory = choice.memory;
    }
    return result;
}

}  // namespace glyphmill
