/*
 * Runs font-make. It reads the language module's bitmap-font capabilities, builds and checks a
 * FontMakePlan, and checks the output and preview destinations. It then hands MakeFont a font
 * source and the actions that --output, --preview and --download ask for, with TerminalFontPrompts
 * answering the workflow's dialogs. The source is a lambda, so the installed font is opened and
 * the bitmap font prepared only when MakeFont calls it. Any outcome other than Done becomes a
 * Failure built by the prompts from the messages they recorded.
 */
#include "glyphmill/cli/font_make_command.h"

#include "fonts/bitmap_font_capabilities.h"
#include "fonts/font_error.h"
#include "fonts/freetype_rasteriser.h"
#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/font_make_plan.h"
#include "glyphmill/cli/font_prompts.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font.h"
#include "printer/module_front.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

// The font as the plan asks for it, prepared as the dialog's pages prepare theirs.
FontSource fromPlan(const FontMakePlan &plan, const fonts::BitmapFontCapabilities &prop, const std::string &language,
                    const fs::path &settingFile) {
    // plan is captured by reference, so the source must be called while the plan exists;
    // RunFontMake keeps it alive across MakeFont. The capabilities, language and setting path are
    // copied.
    return [&plan, prop, language, settingFile] {
        PreparedFont prepared;
        prepared.request = plan.request;
        prepared.setName = plan.setName;
        try {
            prepared.choice = plan.choice;
            prepared.openFont = fonts::OpenInstalledFont;
            prepared.rasteriser = fonts::OpenInstalledFont(plan.choice);
        } catch (const fonts::FontError &error) {
            throw printer::BitmapFontError(error.what());
        }
        prepared.font = printer::PrepareBitmapFont(plan.request, prop, language, settingFile, *prepared.rasteriser);
        // plan.cell is set only for fixed pitch, so a proportional font keeps the cell that
        // PrepareBitmapFont chose.
        if (plan.cell) prepared.font->setCell(plan.cell->width, plan.cell->height);
        return prepared;
    };
}

}  // namespace

fonts::BitmapFontCapabilities LanguageFontOptions(const kdx::LanguageModule &module, const std::string &language,
                                                  const MessageTexts &texts) {
    // An empty optional means the module reports no font capabilities. That ends the command as a
    // printer-side failure, with the language named in the detail.
    const std::optional<fonts::BitmapFontCapabilities> prop = printer::ModuleFront(module).fontCapabilities();
    if (!prop)
        throw Failure{kPrinterFailure,
                      texts.text(messages::kMissingTexts, "the " + language + " module does not say which fonts it takes")};
    return *prop;
}

void RunFontMake(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts) {
    const fonts::BitmapFontCapabilities prop = LanguageFontOptions(*context.module, arguments.language, texts);
    const FontMakePlan plan = PlanFontMake(arguments, prop, context.settingFile);
    // Destinations that cannot take the results are refused before any glyph is drawn.
    CheckFontDestinations(arguments.font, texts);
    TerminalFontPrompts prompts(texts, arguments.font);
    // Each action follows from whether its option was given, so a run with none of the three draws
    // the glyphs but saves, previews and sends nothing.
    const FontActions actions{.save = arguments.font.output.has_value(),
                              .preview = arguments.font.preview.has_value(),
                              .download = arguments.font.download};
    const FontActionOutcome outcome =
        MakeFont(fromPlan(plan, prop, arguments.language, context.settingFile), arguments.language, context, actions,
                 prompts);
    if (outcome != FontActionOutcome::Done) throw prompts.failure(outcome);
}

}  // namespace glyphmill::cli
