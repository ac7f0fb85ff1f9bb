/*
 * Splits the line handed over by the system at its first comma. The part before the comma must
 * name a known command language. That language becomes current with FLASH memory and its module is
 * bound, and the rest of the line goes to the link settings. A line ending in the no-arguments
 * tail succeeds with nothing changed.
 */
#include "glyphmill/startup/command_line.h"

#include <algorithm>

#include "printer/language_profile.h"

namespace glyphmill {

bool ParseCommandLine(std::u16string_view line, PrinterChoice &choice, printer_link::LinkSettings &link,
                      const ModuleBinder &bind) {
    if (line.empty()) return false;
    constexpr std::u16string_view noArguments = u".exe\" ";
    if (line.size() >= noArguments.size() && line.substr(line.size() - noArguments.size()) == noArguments)
        return true;

    const std::size_t comma = line.find(u',');
    const std::u16string_view field = line.substr(0, comma);
    // Language names are ASCII; anything else cannot name one.
    if (std::any_of(field.begin(), field.end(), [](char16_t c) { return c > 0x7F; })) return false;
    const std::string language(field.begin(), field.end());
    if (!printer::FindLanguage(language)) return false;

    choice.language = language;
    choice.memory = printer_link::Memory::Flash;
    if (!bind(choice.language)) return false;
    // A language with no port part fails, but only after choice already holds it and its module is
    // bound.
    if (comma == std::u16string_view::npos) return false;
    return link.takeCommandLine(line.substr(comma + 1));
}

}  // namespace glyphmill
