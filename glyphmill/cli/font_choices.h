// The choices font-make and font-wrap share, checked against the bound language the way the
// dialogs' lists and fields allow them: the character set, the font's number and its name.
// What a dialog would refuse or correct is a usage mistake on a command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "fonts/code_tables.h"
#include "glyphmill/cli/cli_arguments.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace glyphmill::cli {

// "MBCS" or "Unicode".
std::string EncodingName(fonts::CodeMode mode);

// The name of the character set at position set of group, as the set list shows it for the
// language. UsageError naming what the language offers when it lists no such group or set;
// fonts::CharsetError when Setting.xml cannot be read.
std::string ChosenSetName(const std::string &language, int group, int set, const fonts::BitmapFontCapabilities &prop,
                          const std::filesystem::path &settingFile);

// --id, 0 unless given. UsageError where the language's fonts have no number.
uint16_t ChosenFontNumber(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop);

// --name taken whole or refused, never cut: it must pass the name field's typing rule and hold
// nothing that breaks the printer's command. Without it the dialogs' default ("FONT", "a");
// KDXA's name is "A" and the number, and --name is refused there.
std::u16string ChosenFontName(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, uint16_t number);

}  // namespace glyphmill::cli
