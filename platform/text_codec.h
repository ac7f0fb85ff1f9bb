// Conversions between the UTF-16 text that commands are composed in and the bytes a printer
// exchanges: the ANSI code page of the user's locale, and UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Windows code page number that stands for the user's "ANSI" code page: KDX_CODEPAGE when
// it names one the conversions know, otherwise derived from LC_ALL, LC_CTYPE or LANG (1252 when
// nothing else applies).
int AnsiCodePage();

// Whether the conversions know a code page: 874, 932, 936, 949, 950, 1250 to 1258, 65001.
bool IsKnownCodePage(int codePage);

// Why KDX_CODEPAGE is not used although it is set: its text, the code pages known and the one
// used instead ("KDX_CODEPAGE=437 is not a code page this program knows (874, 932, ...); code
// page 1252 of the locale is used"). Empty when it is unset or used. A front end shows it as a
// warning when it starts.
std::string CodePageSettingProblem();

// The Windows language identifier of the system: KDX_LANGID when set, otherwise derived from
// the same locale variables (1033 when nothing else applies).
int SystemLanguageId();

// The code page a locale name such as "zh_CN.UTF-8" stands for; exposed for tests.
int CodePageForLocale(std::string_view locale);
int LanguageIdForLocale(std::string_view locale);

// UTF-16 to the ANSI code page; a character the code page cannot hold becomes "?".
std::string ToAnsi(std::u16string_view text);
std::string ToAnsi(std::u16string_view text, int codePage);

// The characters of text that the ANSI code page cannot hold (each once, in order of first
// appearance; a surrogate pair is one character). toAnsi would write them as "?".
std::u16string UnencodableCharacters(std::u16string_view text);
std::u16string UnencodableCharacters(std::u16string_view text, int codePage);

// ANSI code page to UTF-16; a byte sequence that does not decode becomes "?".
std::u16string FromAnsi(std::string_view bytes);
std::u16string FromAnsi(std::string_view bytes, int codePage);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace platform
