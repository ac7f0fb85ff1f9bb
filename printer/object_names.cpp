/*
 * Checks a name one character at a time, counting a surrogate pair as one character, and then
 * checks the whole name's length in bytes of the ANSI code page. The first problem found is the
 * one reported.
 */
#include "printer/object_names.h"

#include "platform/text_codec.h"

namespace printer {

namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

std::size_t characterWidth(std::u16string_view text, std::size_t at) {
    // A high surrogate with a unit after it spans two units. A lone high surrogate at the end
    // spans one, so the loop always advances.
    return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF ? 2 : 1;
}

}  // namespace

std::string NameCharacterProblem(std::u16string_view character) {
    if (character.empty()) return {};
    // Only the first unit is tested for a control character, since the caller hands over one
    // character at a time.
    if (isControl(character.front()))
        return "control character " + std::to_string(int(character.front())) + " would break the printer's command";
    if (character == u",") return "\",\" would end the name in the printer's command";
    if (!platform::UnencodableCharacters(character).empty())
        return "code page " + std::to_string(platform::AnsiCodePage()) + " cannot write \"" + platform::ToUtf8(character) +
               "\"";
    return {};
}

bool IsObjectNameCharacter(std::u16string_view character) {
    return !character.empty() && NameCharacterProblem(character).empty();
}

std::string ObjectNameProblem(const std::u16string &name) {
    if (name.empty()) return "the name is empty";
    for (std::size_t i = 0; i < name.size(); i += characterWidth(name, i)) {
        const std::string problem = NameCharacterProblem(std::u16string_view(name).substr(i, characterWidth(name, i)));
        if (!problem.empty()) return "the name '" + platform::ToUtf8(name) + "': " + problem;
    }
    // The byte limit is checked after the characters, so a name holding a comma reports the comma
    // even when it is also too long. Nine ASCII letters make 9 bytes and are refused.
    if (platform::ToAnsi(name).size() > kMaxObjectNameBytes)
        return "the name '" + platform::ToUtf8(name) + "' is longer than " + std::to_string(kMaxObjectNameBytes) +
               " bytes in code page " + std::to_string(platform::AnsiCodePage());
    return {};
}

}  // namespace printer
