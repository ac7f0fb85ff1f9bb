// The name a graphic is stored under in the printer: at most 8 bytes in the ANSI code page, by
// the same rule as every object name (printer/object_names.h), proposed from the picture's
// file name.
#pragma once

#include <string>

namespace glyphmill {

// The name proposed when nothing better is known: the file's title has no character a name may
// hold (a title in a script the code page cannot write, or none at all).
inline constexpr char16_t kFallbackImageName[] = u"GRAPHIC";

// The part of the path after its last "/" and before the last "." of that part, upper-cased,
// cut on a character boundary to the longest start the name rule takes (8 bytes in the ANSI
// code page): "/tmp/my logo file.png" gives "MY LOGO ". kFallbackImageName when nothing is left.
std::u16string DefaultImageName(const std::string &path);

// The text in upper case, character by character (Unicode's simple case mapping where the
// system has it, ASCII otherwise); surrogate pairs are kept whole.
std::u16string UpperCaseName(const std::u16string &text);

}  // namespace glyphmill
