// The value rules of the bitmap-font dialogs, apart from any widgets: what the language's
// bitmap-font options (fonts::BitmapFontCapabilities) allow and preset, and how the texts of the code interval,
// cell, name and number fields become values. The generation dialog, the bitmap-font property
// dialog and glyphmill-cli font-make all go through them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fonts/code_tables.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "printer/bitmap_font_wrap.h"

namespace glyphmill {

// Cell sizes run from 1 to 200 dots; anything else (empty, "abc", "250") is 16.
inline constexpr int kDefaultCellDots = 16;
inline constexpr int kMaxCellDots = 200;
int CellDots(std::string_view text);

// Font numbers run from 0 to 99; anything else is 0.
inline constexpr int kMaxFontNumber = 99;
int FontNumber(std::string_view text);

// The name a font gets: for KDXA always "A" and the number in two digits; otherwise the typed
// name, or, when it is empty, "a" for languages whose names hold one letter and "FONT" for the
// others.
std::u16string FontName(const std::u16string &typed, const fonts::BitmapFontCapabilities &prop, const std::string &language, int number);
// Whether the name can be typed at all (not for a language that names fonts by number).
bool NameEditable(const std::string &language);
// Whether a typed character may join the name: names of one letter take a to z only; any other
// name takes a character while its bytes in the ANSI code page, plus 1, plus 1 more from U+0100
// on, stay within the language's longest name.
bool AcceptsNameCharacter(const std::u16string &name, char16_t typed, const fonts::BitmapFontCapabilities &prop);

// The code interval of a single-byte MBCS set, from the hexadecimal texts of its two fields:
// the low 8 bits of each value; an empty start is 0x20 and an empty end 0xFF; an end below
// the start puts the start back to the set's first code. The texts as the fields show them
// afterwards come with it.
struct CodeInterval {
    uint8_t start = 0x20;
    uint8_t end = 0xFF;
    std::string startText = "20";
    std::string endText = "FF";
};
CodeInterval ReadCodeInterval(std::string_view startText, std::string_view endText, uint8_t firstCode);
// Only hexadecimal digits may be typed into the interval fields.
bool IsHexDigit(char16_t typed);
// The interval fields are enabled only for an MBCS set of at most 256 characters.
bool IntervalApplies(fonts::CodeMode mode, int32_t charCount);

}  // namespace glyphmill
