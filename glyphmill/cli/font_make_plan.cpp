/*
 * Turns font-make's arguments into a FontMakePlan, one choice at a time, filling plan.request,
 * plan.cell and plan.choice and throwing UsageError at the first choice the language refuses. The
 * order is fixed for a reason. The set comes first because the range check needs its group, set
 * and name. The encoding precedes the range, which applies to MBCS only. The number precedes the
 * name, whose default is built from it. The installed font is resolved last, once all language
 * checks have passed.
 */
#include "glyphmill/cli/font_make_plan.h"

#include "fonts/code_range.h"
#include "fonts/font_error.h"
#include "fonts/installed_fonts.h"
#include "glyphmill/cli/font_choices.h"
#include "glyphmill/dialogs/fonts/bitmap_font_rules.h"
#include "printer/subset_text.h"

namespace glyphmill::cli {
namespace {

void chooseSet(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile,
               FontMakePlan &plan) {
    // Both options are dereferenced directly, so the caller must have made --group and --set
    // present.
    plan.request.group = *arguments.font.group;
    plan.request.set = *arguments.font.set;
    plan.setName = ChosenSetName(arguments.language, plan.request.group, plan.request.set, prop, settingFile);
}

void chooseEncoding(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, FontMakePlan &plan) {
    // An absent --encoding takes the language's default. It is still passed through takes(), like
    // a given one.
    const fonts::CodeMode mode = arguments.font.encoding.value_or(prop.defaultEncoding());
    if (!prop.takes(mode))
        throw UsageError{arguments.language + " printers take no " + EncodingName(mode) + " fonts"};
    plan.request.encoding = mode;
}

void choosePitch(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, FontMakePlan &plan) {
    const BitmapFontArguments &font = arguments.font;
    // --cell forces fixed pitch and wins over --proportional. --proportional alone gives
    // proportional pitch, and with neither the language default decides. For example, --cell on a
    // printer that takes only proportional fonts is refused with "leave out --cell".
    const bool fixed = font.cell ? true : font.proportional ? false : prop.defaultFixedPitch();
    if (!prop.takesPitch(fixed))
        throw UsageError{arguments.language + " printers take no " + (fixed ? "fixed-pitch" : "proportional") +
                         " fonts" + (fixed ? ": leave out --cell" : ": give --cell instead")};
    plan.request.fixedPitch = fixed;
    // Fixed pitch without --cell gets a square cell of kDefaultCellDots on each side.
    if (fixed) plan.cell = font.cell.value_or(CellDots{kDefaultCellDots, kDefaultCellDots});
}

// The code interval applies where the dialog enables its fields: MBCS sets of at most 256
// characters.
void chooseRange(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile,
                 FontMakePlan &plan) {
    const std::optional<CodeBytes> &range = arguments.font.range;
    if (!range) return;
    // The encoding is checked before the code range is built, so a Unicode font with --range is
    // refused without reading the setting file.
    if (plan.request.encoding != fonts::CodeMode::Mbcs) throw UsageError{"--range applies to MBCS fonts only"};
    // The set's whole range is built only to count its characters. IntervalApplies decides from
    // that count, so a set of 300 characters is refused with its name and its count.
    const CodeRange whole = fonts::BuildCodeRange(plan.request.group, plan.request.set, plan.request.encoding, prop, settingFile);
    if (!IntervalApplies(plan.request.encoding, whole.charCount))
        throw UsageError{"--range applies to sets of at most 256 characters; " + plan.setName + " has " +
                         std::to_string(whole.charCount)};
    plan.request.startCode = range->start;
    plan.request.endCode = range->end;
}

void chooseNumberAndName(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, FontMakePlan &plan) {
    plan.request.fontId = ChosenFontNumber(arguments, prop);
    plan.request.name = ChosenFontName(arguments, prop, plan.request.fontId);
}

void chooseSubset(const Arguments &arguments, FontMakePlan &plan) {
    const std::optional<std::filesystem::path> &file = arguments.font.subset;
    if (!file) return;
    // The language is checked before the file, so no subset file is read for a language that sends
    // only whole sets.
    if (const std::string problem = printer::SubsetProblem(arguments.language); !problem.empty())
        throw UsageError{problem};
    platform::Result<std::string> text = printer::ReadSubsetText(*file);
    if (!text) throw UsageError{text.cause()};
    plan.request.subset = *std::move(text);
}

void chooseFont(const BitmapFontArguments &font, FontMakePlan &plan) {
    fonts::FontChoice &choice = plan.choice;
    choice.family = font.face;
    choice.style = font.style;
    choice.points = font.points;
    choice.dotsPerInch = font.dotsPerInch;
    choice.underline = font.underline;
    choice.strikeout = font.strikeout;
    try {
        // pixelHeight is called only for its FontError on a size too small or too large, and its
        // result is dropped. Resolving the face checks that the family and style are installed.
        // Both errors become usage errors with the same text.
        choice.pixelHeight();
        fonts::ResolveInstalledFace(choice.family, choice.style);
    } catch (const fonts::FontError &error) {
        throw UsageError{error.what()};
    }
}

}  // namespace

FontMakePlan PlanFontMake(const Arguments &arguments, const fonts::BitmapFontCapabilities &prop, const std::filesystem::path &settingFile) {
    FontMakePlan plan;
    chooseSet(arguments, prop, settingFile, plan);
    chooseEncoding(arguments, prop, plan);
    choosePitch(arguments, prop, plan);
    chooseRange(arguments, prop, settingFile, plan);
    chooseNumberAndName(arguments, prop, plan);
    chooseSubset(arguments, plan);
    chooseFont(arguments.font, plan);
    plan.memory = arguments.memory;
    return plan;
}

}  // namespace glyphmill::cli
