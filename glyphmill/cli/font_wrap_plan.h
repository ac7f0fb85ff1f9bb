// font-wrap's choices checked against the bound language and the kind of file, before the file
// is taken apart: a font image brings its own encoding, cell and widths; a raw glyph file needs
// the cell and the character set, and an encoding to be wrapped at all. Values the property
// dialog would not let through are refused, each with its reason.
#pragma once

#include <filesystem>
#include <string>

#include "glyphmill/cli/cli_arguments.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"
#include "printer/bitmap_font_wrap.h"
#include "printer/language_profile.h"

namespace glyphmill::cli {

struct FontWrapPlan {
    printer::WrapChoices choices;
    printer::Memory memory = printer::Memory::Flash;
    std::string setName;  // of a raw glyph file with an encoding; empty otherwise
};

// The choices for a file that carries a font image (carriesImage) or holds raw glyphs, under the
// language's bitmap-font options (prop) and the set names of settingFile.
// UsageError: --encoding, --cell, --group or --set for a font image; --group or --set without
// --encoding; a group or set the language does not list; --id where fonts have no number; a
// name the language cannot hold.
// printer::WrapError 701: an encoding the language does not take, or none for a raw file that
// is to be saved or downloaded (without one only its preview can be drawn).
FontWrapPlan PlanFontWrap(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile,
                          bool carriesImage);

}  // namespace glyphmill::cli
