/*
 * Widget-free rules for the font-type list and the name field: which workflows a language offers,
 * and whether one more character keeps the name within its byte limit in the ANSI code page.
 */
#include "glyphmill/dialogs/downloads/download_dialog_rules.h"

#include "platform/text_codec.h"
#include "printer/download_job.h"
#include "printer/language_profile.h"

namespace glyphmill {

std::vector<printer::Workflow> FontTypeChoices(const std::string &language) {
    const printer::LanguageProfile *profile = printer::FindLanguage(language);
    if (profile && profile->trueType) return {printer::Workflow::TrueTypeFont, printer::Workflow::BitmapFont};
    return {printer::Workflow::BitmapFont};
}

bool AcceptsTypedCharacter(const std::u16string &name, char16_t typed, std::size_t limit) {
    if (typed == u'\b' || typed == u'\t') return true;
    // An estimate made before converting: the current bytes plus one, plus one more for a unit
    // from U+0100 on. At limit 8, a 7-byte name takes 'é' (8 bytes) but refuses U+4E2D (9 bytes).
    const std::size_t bytes = platform::ToAnsi(name).size() + 1 + (typed >= 0x100 ? 1 : 0);
    return bytes <= limit;
}

bool FitsNameBytes(const std::u16string &name, std::u16string_view character, std::size_t limit) {
    // front() needs a non-empty character.
    if (!AcceptsTypedCharacter(name, character.front(), limit)) return false;
    std::u16string candidate = name;
    candidate.append(character);
    // The exact check, since the real conversion may give more bytes than the estimate.
    return platform::ToAnsi(candidate).size() <= limit;
}

}  // namespace glyphmill
