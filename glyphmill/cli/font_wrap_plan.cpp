/*
 * Builds font-wrap's WrapChoices from the parsed arguments before the input file is taken apart.
 * PlanFontWrap takes one of two paths: for a file carrying a font image it only refuses options
 * the image already decides, while for raw glyphs chooseRawFont sets the cell, checks the encoding
 * against the language's capabilities and resolves the character set's name. Both paths then pick
 * the font number and name through the shared font-choice helpers and copy the memory target, so
 * later steps read one FontWrapPlan.
 */
#include "glyphmill/cli/font_wrap_plan.h"

#include <vector>

#include "glyphmill/cli/font_choices.h"
#include "glyphmill/cli/option_values.h"
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"
#include "link/message_numbers.h"

namespace glyphmill::cli {
namespace {

// The property dialog shows an image's encoding and cell and disables them, and its set lists.
void refuseWhatAnImageBrings(const BitmapFontArguments &font) {
    // Every offending option is gathered first so one refusal names them all: --cell and --set
    // together give "leave out --cell and --set".
    std::vector<std::string> given;
    if (font.encoding) given.push_back("--encoding");
    if (font.cell) given.push_back("--cell");
    if (font.group) given.push_back("--group");
    if (font.set) given.push_back("--set");
    if (given.empty()) return;
    throw UsageError{"the file is a font image (or a font saved with one), which brings its own encoding, cell and "
                     "characters: leave out " + SentenceList(given)};
}

// The set lists are enabled only once an encoding is chosen; the dialog's first entries
// otherwise.
void chooseRawFont(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile,
                   FontWrapPlan &plan) {
    const BitmapFontArguments &font = arguments.font;
    printer::WrapChoices &choices = plan.choices;
    // Without --cell the cell is square at kDefaultCellDots each way; it is set before the
    // encoding check, so the preview-only return below still has a cell.
    const CellDots cell = font.cell.value_or(CellDots{kDefaultCellDots, kDefaultCellDots});
    choices.cellWidth = cell.width;
    choices.cellHeight = cell.height;
    // Without an encoding only a preview can be made: a set choice is a usage error, saving or
    // downloading is refused with the encoding-refused message, and --preview alone returns with
    // no encoding in the choices.
    if (!font.encoding) {
        if (font.group || font.set)
            throw UsageError{"--group and --set choose a character set of an encoding: give --encoding mbcs|unicode"};
        if (font.output || font.download)
            throw printer::WrapError(messages::kEncodingRefused,
                                      "a raw glyph file is wrapped in the order of a character set: give --encoding "
                                      "mbcs|unicode; without one only --preview draws its glyphs, in file order");
        return;
    }
    // The language's capabilities decide which encodings are allowed; the refusal names both the
    // language and the encoding.
    if (!prop.takes(*font.encoding))
        throw printer::WrapError(messages::kEncodingRefused, arguments.language + " printers take no " +
                                                                  EncodingName(*font.encoding) + " fonts");
    choices.encoding = font.encoding;
    // An unset group or set means index 0, the first entry of each list, as the dialog starts.
    choices.group = font.group.value_or(0);
    choices.set = font.set.value_or(0);
    // setName is filled only on this path; image files and raw files without an encoding leave it
    // empty.
    plan.setName = ChosenSetName(arguments.language, choices.group, choices.set, prop, settingFile);
}

}  // namespace

FontWrapPlan PlanFontWrap(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile,
                          bool carriesImage) {
    FontWrapPlan plan;
    // The image path leaves cell, encoding and set untouched in the choices, because the image
    // brings them.
    if (carriesImage) refuseWhatAnImageBrings(arguments.font);
    else chooseRawFont(arguments, prop, settingFile, plan);
    // The number is chosen before the name because the name choice takes the number as an
    // argument.
    plan.choices.fontId = ChosenFontNumber(arguments, prop);
    plan.choices.name = ChosenFontName(arguments, prop, plan.choices.fontId);
    plan.memory = arguments.memory;
    return plan;
}

}  // namespace glyphmill::cli
