// The rules of the font-type and name dialogs of the file downloads, apart from any widgets.
#pragma once

#include "printer/download_job.h"

#include <string>
#include <string_view>
#include <vector>

namespace glyphmill {

// The entries of the font-type list: "True Type Font" first where the language takes TrueType
// files (its profile says so), then always "Bitmap Font".
std::vector<printer::Workflow> FontTypeChoices(const std::string &language);

// Whether a typed character may join the name: backspace and tab always pass; any other
// character is refused when the name's bytes in the ANSI code page, plus 1, plus 1 more for a
// character from U+0100 on, would pass `limit`.
bool AcceptsTypedCharacter(const std::u16string &name, char16_t typed, std::size_t limit = 8);

// Whether one more character (a whole code point) keeps a name within `limit` bytes: the typing
// rule above, then the name's real bytes in the ANSI code page, which may count more.
bool FitsNameBytes(const std::u16string &name, std::u16string_view character, std::size_t limit);

}  // namespace glyphmill
