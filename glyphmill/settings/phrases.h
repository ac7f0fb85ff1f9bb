// Texts of the language file that the window composes with others ("Phrases"): the line that
// names a failure's cause under its message, the drawing window's caption before a download,
// the warning about a code page setting that cannot be used, and the generation dialog's line on
// glyphs the cell cut and characters the face lacks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glyphmill {

// The position of each phrase in its section; the language files hold them in this order.
enum class Phrase {
    Cause = 0,
    DownloadDrawing = 1,
    CodePageUnknown = 2,
    GlyphsCut = 3,            // %1 glyphs, %2 x %3 the cell
    CutHeldBySize = 4,        // %1 the size
    CutHeldByCell = 5,        // %1 x %2 the cell
    CutHeldBySizeOrCell = 6,  // %1 the size, %2 x %3 the cell
    CharactersMissing = 7,    // %1 characters
};
inline constexpr int kPhraseCount = 8;

// The phrase in the language file; empty when the file or the phrase is missing.
std::u16string LookupPhrase(const std::filesystem::path &languageFile, Phrase phrase);

// The phrase with %1, %2, ... replaced by the values in order; empty when the phrase is missing.
std::u16string FillPhrase(const std::filesystem::path &languageFile, Phrase phrase,
                          const std::vector<std::u16string> &values);

// The line under a message that names its cause ("Cause: %1" with the cause); the cause alone
// when the file has no such phrase, nothing when there is no cause.
std::u16string CauseLine(const std::filesystem::path &languageFile, const std::u16string &cause);

}  // namespace glyphmill
