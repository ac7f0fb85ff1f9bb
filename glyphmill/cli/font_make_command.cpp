#include "glyphmill/cli/font_make_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "fonts/freetype_rasteriser.h"
#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/font_make_plan.h"
#include "glyphmill/cli/progress_line.h"
#include "images/mono_png.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_file.h"
#include "printer/bitmap_font_preview.h"
#include "printer/download_step.h"
#include "printer/module_front.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

// Destinations that cannot take the results are refused before any glyph is drawn; the save
// dialog refuses them the same way, before the font is made.
void checkDestinations(const FontMakeArguments &font, const MessageTexts &texts) {
    auto refuse = [&](const std::string &cause) {
        throw Failure{kBadUsage, texts.text(messages::kCannotCreateFile, cause)};
    };
    std::error_code error;
    if (font.output) {
        const fs::path folder = font.output->has_parent_path() ? font.output->parent_path() : fs::path(".");
        if (!fs::is_directory(folder, error)) refuse("there is no folder " + folder.string());
        if (fs::is_directory(*font.output, error)) refuse(font.output->string() + " is a folder");
        if (access(folder.c_str(), W_OK) != 0) refuse(folder.string() + ": " + std::strerror(errno));
    }
    if (font.preview) {
        fs::create_directories(*font.preview, error);
        if (error) refuse(font.preview->string() + ": " + error.message());
        if (access(font.preview->c_str(), W_OK) != 0) refuse(font.preview->string() + ": " + std::strerror(errno));
    }
}

std::unique_ptr<printing::PreparedBitmapFont> prepare(const FontMakePlan &plan, const CmdUIProp &prop,
                                                      const Arguments &arguments, const fs::path &settingFile,
                                                      fonts::GlyphRasteriser &rasteriser) {
    try {
        auto font = printing::PrepareBitmapFont(plan.request, prop, arguments.language, settingFile, rasteriser);
        if (plan.cell) font->setCell(plan.cell->width, plan.cell->height);
        return font;
    } catch (const printing::BitmapFontError &error) {
        throw UsageError{error.what()};
    }
}

void describe(const printing::PreparedBitmapFont &font, const FontMakePlan &plan) {
    const FontSetting &setting = font.setting();
    std::cerr << plan.setName << ": " << font.range().charCount << " characters, " << setting.cellWidth << " x "
              << setting.cellHeight << " dots" << (setting.fixedWidth == 1 ? "" : " at most") << '\n';
    if (font.droppedCharacters() > 0)
        std::cerr << font.droppedCharacters() << " characters of the subset text are not in " << plan.setName
                  << " and are left out\n";
}

fonts::GlyphBlock render(const printing::PreparedBitmapFont &font, fonts::GlyphRasteriser &rasteriser) {
    ProgressLine progress("rendering");
    progress.show(0);
    std::optional<fonts::GlyphBlock> glyphs =
        printing::RenderBitmapFont(font, rasteriser, [&progress](std::size_t done, std::size_t total) {
            progress.show(int(done * 100 / total));
            return true;
        });
    return std::move(*glyphs);  // never cancelled
}

std::vector<uint8_t> fontStream(const kdx::LanguageModule &module, const printing::PreparedBitmapFont &font,
                                const fonts::GlyphBlock &glyphs, const FontMakePlan &plan) {
    const auto stream = printing::BitmapFontStream(module, font, glyphs, plan.memory);
    if (!stream) throw Failure{kPrinterFailure, withCause("the font command cannot be built", stream.cause())};
    return *stream;
}

void save(const fs::path &file, const std::vector<uint8_t> &stream, const MessageTexts &texts) {
    if (const auto saved = printing::SaveFontFile(file, stream); !saved)
        throw Failure{kPrinterFailure, texts.text(messages::kFontSaveFailed, saved.cause())};
    std::cout << texts.text(messages::kFontFileSaved) << " (" << file.string() << ", " << stream.size() << " bytes)\n";
}

std::string pageFile(std::size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu.png", number);
    return name;
}

void writePreview(const fs::path &folder, const printing::PreparedBitmapFont &font, const fonts::GlyphBlock &glyphs) {
    const std::vector<fonts::PreviewPage> pages = printing::PreviewPages(font);
    try {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const fonts::MonoImage image = printing::DrawPreviewPage(font, glyphs, pages[i]);
            images::WriteMonoPng(folder / pageFile(i + 1), image.width, image.height, image.rows);
        }
    } catch (const images::ImageError &error) {
        throw Failure{kPrinterFailure, error.what()};
    }
    std::cout << pages.size() << (pages.size() == 1 ? " preview page: " : " preview pages: ")
              << (folder / pageFile(1)).string();
    if (pages.size() > 1) std::cout << " to " << pageFile(pages.size());
    std::cout << '\n';
}

// The download step as the generation dialog runs it: the free memory first, progress, then
// message 800, or 502 when the printer could not be asked or written to, 504 when it is short
// of memory.
void download(const Arguments &arguments, const kdx::LanguageModule &module, std::vector<uint8_t> stream,
              const MessageTexts &texts) {
    printing::DownloadJob &job = printing::DownloadJob::pending();
    job.WorkflowTag = "DotMatrixFontMake";
    job.CommandBuffer = std::move(stream);
    TerminalUi ui(texts);
    if (!printing::DownloadPendingJob(arguments.port, &module, arguments.memoryType, job,
                                      printing::LinkStatus::current(), ui, {}, messages::kOutOfMemory))
        throw Failure{kPrinterFailure, ui.failure().empty() ? "the font was not sent" : ui.failure()};
}

}  // namespace

CmdUIProp LanguageFontOptions(const kdx::LanguageModule &module, const std::string &language,
                              const MessageTexts &texts) {
    const std::optional<CmdUIProp> prop = printing::ModuleFront(module).uiProperties();
    if (!prop)
        throw Failure{kPrinterFailure,
                      texts.text(messages::kMissingTexts, "the " + language + " module does not say which fonts it takes")};
    return *prop;
}

void RunFontMake(const Arguments &arguments, const kdx::LanguageModule &module, const MessageTexts &texts,
                 const fs::path &settingFile) {
    const CmdUIProp prop = LanguageFontOptions(module, arguments.language, texts);
    const FontMakePlan plan = PlanFontMake(arguments, prop, settingFile);
    checkDestinations(arguments.font, texts);
    const std::unique_ptr<fonts::GlyphRasteriser> rasteriser = fonts::OpenInstalledFont(plan.choice);
    const auto font = prepare(plan, prop, arguments, settingFile, *rasteriser);
    describe(*font, plan);
    const fonts::GlyphBlock glyphs = render(*font, *rasteriser);
    std::vector<uint8_t> stream;
    if (arguments.font.output || arguments.font.download) stream = fontStream(module, *font, glyphs, plan);
    if (arguments.font.output) save(*arguments.font.output, stream, texts);
    if (arguments.font.preview) writePreview(*arguments.font.preview, *font, glyphs);
    if (arguments.font.download) download(arguments, module, std::move(stream), texts);
}

}  // namespace glyphmill::cli
