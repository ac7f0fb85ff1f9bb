// font-make's choices checked against the bound language, before anything is drawn: the values
// the generation dialog would refuse or correct are usage mistakes on a command line, each
// refused with its reason. What is left is the dialog's own defaults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "fonts/font_choice.h"
#include "glyphmill/cli/cli_arguments.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "printer/bitmap_font.h"
#include "printer/language_profile.h"

namespace glyphmill::cli {

struct FontMakePlan {
    printer::BitmapFontRequest request;
    fonts::FontChoice choice;
    std::optional<CellDots> cell;  // the fixed-pitch cell; nothing in proportional pitch
    printer::Memory memory = printer::Memory::Flash;
    std::string setName;  // as the character-set list shows it
};

// The plan for arguments.font under the language's bitmap-font options (prop) and the set
// names of settingFile. Throws UsageError: a group or set the language does not list, an
// encoding or pitch it does not take, --range on a Unicode or large set, --id where fonts have
// no number, a name it cannot hold, --subset where only whole sets go or with a file that
// cannot be read, a family that is not installed, a size too small or too large to draw.
// Throws fonts::CharsetError when Setting.xml cannot be read.
FontMakePlan PlanFontMake(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop,
                          const std::filesystem::path &settingFile);

}  // namespace glyphmill::cli
