// Texts of the language file that the window composes with others ("Phrases"): the line that
// names a failure's cause under its message, the drawing window's caption before a download,
// the warning about a code page setting that cannot be used.
#pragma once

#include <filesystem>
#include <string>

namespace glyphmill {

enum class Phrase { Cause = 0, DownloadDrawing = 1, CodePageUnknown = 2 };

// The phrase in the language file; empty when the file or the phrase is missing.
std::u16string LookupPhrase(const std::filesystem::path &languageFile, Phrase phrase);

// The line under a message that names its cause ("Cause: %1" with the cause); the cause alone
// when the file has no such phrase, nothing when there is no cause.
std::u16string CauseLine(const std::filesystem::path &languageFile, const std::u16string &cause);

}  // namespace glyphmill
