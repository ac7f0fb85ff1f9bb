#include "glyphmill/cli/font_make_command.h"

#include <iostream>

#include "fonts/freetype_rasteriser.h"
#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/font_make_plan.h"
#include "glyphmill/cli/font_results.h"
#include "glyphmill/cli/progress_line.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_preview.h"
#include "printer/module_front.h"
#include "fonts/bitmap_font_capabilities.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

std::unique_ptr<printer::PreparedBitmapFont> prepare(const FontMakePlan &plan, const fonts::BitmapFontCapabilities &prop,
                                                      const Arguments &arguments, const fs::path &settingFile,
                                                      fonts::GlyphRasteriser &rasteriser) {
    try {
        auto font = printer::PrepareBitmapFont(plan.request, prop, arguments.language, settingFile, rasteriser);
        if (plan.cell) font->setCell(plan.cell->width, plan.cell->height);
        return font;
    } catch (const printer::BitmapFontError &error) {
        throw UsageError{error.what()};
    }
}

void describe(const printer::PreparedBitmapFont &font, const FontMakePlan &plan) {
    const FontSetting &setting = font.setting();
    std::cerr << plan.setName << ": " << font.range().charCount << " characters, " << setting.cellWidth << " x "
              << setting.cellHeight << " dots" << (IsFixedPitch(setting) ? "" : " at most") << '\n';
    if (font.droppedCharacters() > 0)
        std::cerr << font.droppedCharacters() << " characters of the subset text are not in " << plan.setName
                  << " and are left out\n";
}

fonts::GlyphBlock render(const printer::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser) {
    ProgressLine progress("rendering");
    progress.show(0);
    std::optional<fonts::GlyphBlock> glyphs =
        printer::RenderBitmapFont(font, rasteriser, [&progress](std::size_t done, std::size_t total) {
            progress.show(int(done * 100 / total));
            return true;
        });
    return std::move(*glyphs);  // never cancelled
}

std::vector<uint8_t> fontStream(const kdx::LanguageModule &module, const printer::PreparedBitmapFont &font,
                                const fonts::GlyphBlock &glyphs, const FontMakePlan &plan) {
    auto stream = printer::BitmapFontStream(module, font, glyphs, plan.memory);
    if (!stream) throw Failure{kPrinterFailure, withCause("the font command cannot be built", stream.cause())};
    return *std::move(stream);
}

}  // namespace

fonts::BitmapFontCapabilities LanguageFontOptions(const kdx::LanguageModule &module, const std::string &language,
                              const MessageTexts &texts) {
    const std::optional<fonts::BitmapFontCapabilities> prop = printer::ModuleFront(module).fontCapabilities();
    if (!prop)
        throw Failure{kPrinterFailure,
                      texts.text(messages::kMissingTexts, "the " + language + " module does not say which fonts it takes")};
    return *prop;
}

void RunFontMake(const Arguments &arguments, const kdx::LanguageModule &module, const MessageTexts &texts,
                 const fs::path &settingFile) {
    const fonts::BitmapFontCapabilities prop = LanguageFontOptions(module, arguments.language, texts);
    const FontMakePlan plan = PlanFontMake(arguments, prop, settingFile);
    // Destinations that cannot take the results are refused before any glyph is drawn.
    CheckFontDestinations(arguments.font, texts);
    const std::unique_ptr<fonts::GlyphRasteriser> rasteriser = fonts::OpenInstalledFont(plan.choice);
    const auto font = prepare(plan, prop, arguments, settingFile, *rasteriser);
    describe(*font, plan);
    const fonts::GlyphBlock glyphs = render(*font, *rasteriser);
    std::vector<uint8_t> stream;
    if (arguments.font.output || arguments.font.download) stream = fontStream(module, *font, glyphs, plan);
    if (arguments.font.output) SaveFontStream(*arguments.font.output, stream, texts);
    if (arguments.font.preview)
        WritePreviewPages(*arguments.font.preview, printer::PreviewPages(*font),
                          [&](const fonts::PreviewPage &page) { return printer::DrawPreviewPage(*font, glyphs, page); });
    // The generation dialog's download: 502 when the printer could not be asked or written to.
    if (arguments.font.download)
        DownloadFontStream(arguments, module, std::move(stream), kFontMakeTag, messages::kOutOfMemory, texts);
}

}  // namespace glyphmill::cli
