/*
 * Checks a command line's font choices against a language's bitmap-font capabilities and turns
 * them into the values a font request needs, throwing UsageError with a message that names what
 * the language does offer. ChosenSetName checks the group index against fonts::GroupComboEntries,
 * then checks the set index against the names that fonts::CharsetNames reads from the setting file
 * for that group. ChosenFontNumber handles --id and ChosenFontName handles --name. The default
 * name is built from the number, so the number is chosen first.
 */
#include "glyphmill/cli/font_choices.h"

#include "fonts/charset_catalogue.h"
#include "fonts/charset_groups.h"
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"
#include "platform/text_codec.h"
#include "printer/object_names.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill::cli {
namespace {

// Describes the valid indices of a list with count entries: 3 gives "0 to 2". Zero gives "none",
// because count - 1 on a zero size_t would wrap around.
std::string upTo(std::size_t count) { return count == 0 ? "none" : "0 to " + std::to_string(count - 1); }

}  // namespace

std::string EncodingName(fonts::CodeMode mode) { return mode == fonts::CodeMode::Unicode ? "Unicode" : "MBCS"; }

std::string ChosenSetName(const std::string &language, int group, int set, const fonts::BitmapFontCapabilities &prop,
                          const std::filesystem::path &settingFile) {
    const std::vector<std::string> groups = fonts::GroupComboEntries(prop);
    // With two groups, --group 2 fails here with "offers the groups 0 to 1". groups[group] is used
    // in the set message below, so this check must come first.
    if (group >= int(groups.size()))
        throw UsageError{"--group " + std::to_string(group) + ": " + language + " offers the groups " +
                         upTo(groups.size()) + " (see charsets)"};
    const std::vector<std::string> names = fonts::CharsetNames(settingFile, group, prop);
    if (set >= int(names.size()))
        throw UsageError{"--set " + std::to_string(set) + ": the group " + groups[group] + " holds the sets " +
                         upTo(names.size()) + " for " + language + " (see charsets)"};
    return names[set];
}

uint16_t ChosenFontNumber(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop) {
    // The presence of --id is tested, not its value, so even --id 0 is refused for a language
    // without numbered fonts.
    if (arguments.font.id && !prop.numberedFonts)
        throw UsageError{arguments.language + " fonts have no number: leave out --id"};
    return uint16_t(arguments.font.id.value_or(0));
}

std::u16string ChosenFontName(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, uint16_t number) {
    const std::string &language = arguments.language;
    if (!arguments.name) return FontName(u"", prop, language, number);
    if (!NameEditable(language))
        throw UsageError{language + " fonts are named A and their number: give --id instead of --name"};
    const std::u16string wanted = platform::FromUtf8(*arguments.name);
    std::u16string typed;
    // Each character is offered with the name typed so far, as a name field takes keystrokes. The
    // first refused character rejects the whole name rather than cutting it short.
    for (char16_t c : wanted) {
        if (!AcceptsNameCharacter(typed, c, prop))
            throw UsageError{prop.letterNames()
                                 ? language + " font names are one letter from a to z, not '" + *arguments.name + "'"
                                 : "the name '" + *arguments.name + "' is longer than the " +
                                       std::to_string(prop.maxNameBytes) + " bytes of a " + language + " font name"};
        typed += c;
    }
    // The printer's check runs on the whole name only after every character passed the typing
    // rule. An empty problem string means the name is accepted.
    if (const std::string problem = printer::ObjectNameProblem(wanted); !problem.empty())
        throw UsageError{problem};  // it quotes the name already
    return wanted;
}

}  // namespace glyphmill::cli
