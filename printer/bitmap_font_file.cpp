/*
 * Turns a language's profile into the save dialog's filter and proposed file name, and writes or
 * checks a font file through the atomic-save helpers, turning their SaveError into an Outcome or a
 * text cause.
 */
#include "printer/bitmap_font_file.h"

#include "platform/atomic_file.h"
#include "printer/language_profile.h"

namespace printer {

std::string FontFileFilter(const std::string &language) {
    const LanguageProfile *profile = FindLanguage(language);
    // An unknown language gets an empty filter, so the dialog offers none.
    if (!profile) return {};
    return language + " Font (*." + std::string(profile->fontFileExtension) + ")";
}

std::string ProposedFontFileName(const std::string &language, fonts::CodeMode mode, const std::string &setName) {
    std::string name = language + (mode == fonts::CodeMode::Unicode ? "_Unicode_" : "_MBCS_") + setName;
    // Only '/' and NUL are replaced; every other character of the set's name passes through
    // unchanged.
    for (char &c : name)
        if (c == '/' || c == '\0') c = '_';
    if (const LanguageProfile *profile = FindLanguage(language)) name += "." + std::string(profile->fontFileExtension);
    return name;
}

platform::Outcome SaveFontFile(const std::filesystem::path &file, const std::vector<uint8_t> &stream) {
    try {
        platform::SaveFileAtomically(file, stream);
        return {};
    } catch (const platform::SaveError &error) {
        return platform::Failure{error.what()};
    }
}

std::string FontFileTargetProblem(const std::filesystem::path &file) {
    const std::optional<platform::SaveError> problem = platform::CheckSaveTarget(file);
    return problem ? problem->what() : std::string();
}

}  // namespace printer
