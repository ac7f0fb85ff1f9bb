#include "glyphmill/settings/phrases.h"

#include "glyphmill/settings/language_file.h"

namespace glyphmill {

std::u16string LookupPhrase(const std::filesystem::path &languageFile, Phrase phrase) {
    const std::size_t index = static_cast<std::size_t>(phrase);
    const auto texts = SectionTexts(languageFile, "Phrases", index + 1);
    return texts ? (*texts)[index] : std::u16string();
}

std::u16string CauseLine(const std::filesystem::path &languageFile, const std::u16string &cause) {
    if (cause.empty()) return {};
    std::u16string line = LookupPhrase(languageFile, Phrase::Cause);
    const std::size_t mark = line.find(u"%1");
    if (mark == std::u16string::npos) return cause;
    return line.replace(mark, 2, cause);
}

}  // namespace glyphmill
