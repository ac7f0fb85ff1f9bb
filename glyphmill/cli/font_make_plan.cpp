#include "glyphmill/cli/font_make_plan.h"

#include "fonts/charset_catalogue.h"
#include "fonts/charset_groups.h"
#include "fonts/code_range.h"
#include "fonts/font_error.h"
#include "fonts/installed_fonts.h"
#include "glyphmill/dialogs/bitmap_font_rules.h"
#include "modules/common/text_codec.h"
#include "printer/object_names.h"
#include "printer/source_file.h"

namespace glyphmill::cli {
namespace {

std::string encodingName(fonts::CodeMode mode) { return mode == fonts::CodeMode::Unicode ? "Unicode" : "MBCS"; }

std::string upTo(std::size_t count) { return count == 0 ? "none" : "0 to " + std::to_string(count - 1); }

void chooseSet(const Arguments &arguments, const CmdUIProp &prop, const std::filesystem::path &settingFile,
               FontMakePlan &plan) {
    const FontMakeArguments &font = arguments.font;
    const std::vector<std::string> groups = fonts::GroupComboEntries(prop);
    if (font.group >= int(groups.size()))
        throw UsageError{"--group " + std::to_string(font.group) + ": " + arguments.language + " offers the groups " +
                         upTo(groups.size()) + " (see charsets)"};
    const std::vector<std::string> names = fonts::CharsetNames(settingFile, font.group, prop);
    if (font.set >= int(names.size()))
        throw UsageError{"--set " + std::to_string(font.set) + ": the group " + groups[font.group] + " holds the sets " +
                         upTo(names.size()) + " for " + arguments.language + " (see charsets)"};
    plan.request.group = font.group;
    plan.request.set = font.set;
    plan.setName = names[font.set];
}

void chooseEncoding(const Arguments &arguments, const CmdUIProp &prop, FontMakePlan &plan) {
    const fonts::CodeMode mode = arguments.font.encoding.value_or(DefaultEncoding(prop));
    if (!EncodingAllowed(prop, mode))
        throw UsageError{arguments.language + " printers take no " + encodingName(mode) + " fonts"};
    plan.request.encoding = mode;
}

void choosePitch(const Arguments &arguments, const CmdUIProp &prop, FontMakePlan &plan) {
    const FontMakeArguments &font = arguments.font;
    const bool fixed = font.cell ? true : font.proportional ? false : DefaultFixedPitch(prop);
    if (!PitchAllowed(prop, fixed))
        throw UsageError{arguments.language + " printers take no " + (fixed ? "fixed-pitch" : "proportional") +
                         " fonts" + (fixed ? ": leave out --cell" : ": give --cell instead")};
    plan.request.fixedPitch = fixed;
    if (fixed) plan.cell = font.cell.value_or(CellDots{kDefaultCellDots, kDefaultCellDots});
}

// The code interval applies where the dialog enables its fields: MBCS sets of at most 256
// characters.
void chooseRange(const Arguments &arguments, const CmdUIProp &prop, const std::filesystem::path &settingFile,
                 FontMakePlan &plan) {
    const std::optional<CodeBytes> &range = arguments.font.range;
    if (!range) return;
    if (plan.request.encoding != fonts::CodeMode::Mbcs) throw UsageError{"--range applies to MBCS fonts only"};
    const CodeRange whole = fonts::BuildCodeRange(plan.request.group, plan.request.set, plan.request.encoding, prop, settingFile);
    if (!IntervalApplies(plan.request.encoding, whole.charCount))
        throw UsageError{"--range applies to sets of at most 256 characters; " + plan.setName + " has " +
                         std::to_string(whole.charCount)};
    plan.request.startCode = range->start;
    plan.request.endCode = range->end;
}

void chooseNumber(const Arguments &arguments, const CmdUIProp &prop, FontMakePlan &plan) {
    if (arguments.font.id && !NumbersFonts(prop))
        throw UsageError{arguments.language + " fonts have no number: leave out --id"};
    plan.request.fontId = uint16_t(arguments.font.id.value_or(0));
}

// A name from the command line is taken whole or refused, never cut: it must pass the name
// field's typing rule, and hold nothing that breaks the printer's command.
void chooseName(const Arguments &arguments, const CmdUIProp &prop, FontMakePlan &plan) {
    const std::string &language = arguments.language;
    if (!arguments.name) {
        plan.request.name = FontName(u"", prop, language, plan.request.fontId);
        return;
    }
    if (!NameEditable(language))
        throw UsageError{language + " fonts are named A and their number: give --id instead of --name"};
    const std::u16string wanted = kdx::fromUtf8(*arguments.name);
    std::u16string typed;
    for (char16_t c : wanted) {
        if (!AcceptsNameCharacter(typed, c, prop))
            throw UsageError{prop.maxNameLength == 1
                                 ? language + " font names are one letter from a to z, not '" + *arguments.name + "'"
                                 : "the name '" + *arguments.name + "' is longer than the " +
                                       std::to_string(prop.maxNameLength) + " bytes of a " + language + " font name"};
        typed += c;
    }
    if (const std::string problem = printing::ObjectNameProblem(wanted); !problem.empty())
        throw UsageError{"the name '" + *arguments.name + "': " + problem};
    plan.request.name = wanted;
}

void chooseSubset(const Arguments &arguments, FontMakePlan &plan) {
    const std::optional<std::filesystem::path> &file = arguments.font.subset;
    if (!file) return;
    if (const std::string problem = printing::SubsetProblem(arguments.language); !problem.empty())
        throw UsageError{problem};
    printing::DownloadJob text;
    if (!printing::LoadSourceFile(file->string(), text))
        throw UsageError{"cannot read the subset text " + file->string() + " (missing or empty)"};
    plan.request.subset = std::string(text.SourceBuffer.begin(), text.SourceBuffer.end());
}

void chooseFont(const FontMakeArguments &font, FontMakePlan &plan) {
    fonts::FontChoice &choice = plan.choice;
    choice.family = font.face;
    choice.style = font.style;
    choice.points = font.points;
    choice.dotsPerInch = font.dotsPerInch;
    choice.underline = font.underline;
    choice.strikeout = font.strikeout;
    try {
        choice.pixelHeight();
        fonts::ResolveInstalledFace(choice.family, choice.style);
    } catch (const fonts::FontError &error) {
        throw UsageError{error.what()};
    }
}

}  // namespace

FontMakePlan PlanFontMake(const Arguments &arguments, const CmdUIProp &prop, const std::filesystem::path &settingFile) {
    FontMakePlan plan;
    chooseSet(arguments, prop, settingFile, plan);
    chooseEncoding(arguments, prop, plan);
    choosePitch(arguments, prop, plan);
    chooseRange(arguments, prop, settingFile, plan);
    chooseNumber(arguments, prop, plan);
    chooseName(arguments, prop, plan);
    chooseSubset(arguments, plan);
    chooseFont(arguments.font, plan);
    plan.memory = arguments.memoryType == "RAM" ? printing::Memory::Ram : printing::Memory::Flash;
    return plan;
}

}  // namespace glyphmill::cli
