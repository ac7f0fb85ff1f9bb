/*
 * Fetches "Phrases" texts by their enum position and fills in their %1 to %9 marks. Every lookup
 * reads the section again through SectionTexts.
 */
#include "glyphmill/settings/phrases.h"

#include "glyphmill/settings/language_file.h"

namespace glyphmill {
namespace {

// Replaces each %1 to %9 of `text` by its value; a mark without a value stays as it is.
std::u16string Fill(const std::u16string &text, const std::vector<std::u16string> &values) {
    std::u16string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t next = at + 1 < text.size() ? text[at + 1] : u'\0';
        // index is used only after next is known to be 1 to 9, so the wrap of the subtraction for
        // other characters does no harm.
        const std::size_t index = static_cast<std::size_t>(next - u'1');
        // For example, "%2 x %3" with values {"12","16","24"} gives "16 x 24"; "%0", a trailing
        // "%" and "%4" with three values stay as written.
        if (text[at] == u'%' && next >= u'1' && next <= u'9' && index < values.size()) {
            filled += values[index];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

}  // namespace

std::u16string LookupPhrase(const std::filesystem::path &languageFile, Phrase phrase) {
    const std::size_t index = static_cast<std::size_t>(phrase);
    // Asks for index + 1 children, so the wanted phrase is the last one; a section with fewer
    // children gives an empty phrase.
    const auto texts = SectionTexts(languageFile, "Phrases", index + 1);
    return texts ? (*texts)[index] : std::u16string();
}

std::u16string FillPhrase(const std::filesystem::path &languageFile, Phrase phrase,
                          const std::vector<std::u16string> &values) {
    return Fill(LookupPhrase(languageFile, phrase), values);
}

std::u16string CauseLine(const std::filesystem::path &languageFile, const std::u16string &cause) {
    if (cause.empty()) return {};
    const std::u16string line = LookupPhrase(languageFile, Phrase::Cause);
    // A missing phrase is empty and has no %1, so the cause is shown alone.
    if (line.find(u"%1") == std::u16string::npos) return cause;
    return Fill(line, {cause});
}

}  // namespace glyphmill
