#include "glyphmill/cli/font_file_commands.h"

#include <iostream>

#include "fonts/font_image.h"
#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/font_choices.h"
#include "glyphmill/cli/font_make_command.h"
#include "glyphmill/cli/font_results.h"
#include "glyphmill/cli/font_wrap_plan.h"
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"
#include "glyphmill/dialogs/fonts/font_type_model.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font_preview.h"
#include "printer/bitmap_font_wrap.h"
#include "printer/source_file.h"
#include "fonts/bitmap_font_capabilities.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

std::vector<uint8_t> readFile(const std::string &path, int message, const MessageTexts &texts) {
    printer::DownloadJob loaded;
    if (!printer::LoadSourceFile(path, loaded))
        throw Failure{kBadUsage, texts.text(message, printer::SourceFileProblem(path))};
    return std::move(loaded.SourceBuffer);
}

void describe(const std::string &path, const printer::FontToWrap &font, const FontWrapPlan &plan) {
    const FontSetting &setting = font.setting();
    const std::string cell = std::to_string(setting.cellWidth) + " x " + std::to_string(setting.cellHeight) + " dots";
    std::cerr << path << ": ";
    if (font.isImage())
        std::cerr << "a font image, " << EncodingName(font.mode()) << ", " << font.range().charCount
                  << " characters, " << cell << (IsFixedPitch(setting) ? "" : " at most") << '\n';
    else
        std::cerr << font.range().charCount << " glyphs of " << cell << ", "
                  << (plan.setName.empty() ? "in file order" : plan.setName + " in " + EncodingName(font.mode()))
                  << '\n';
}

// The module refusing the glyphs is the printer side's failure; everything else the file's or
// the choices'.
ExitCode exitCodeOf(const printer::WrapError &error) {
    return error.message() == messages::kFontFileEmpty || error.message() == messages::kFontWrapFailed
               ? kPrinterFailure
               : kBadUsage;
}

void wrap(const Arguments &arguments, const kdx::LanguageModule &module, const MessageTexts &texts,
          const fs::path &settingFile, std::vector<uint8_t> file) {
    const BitmapFontArguments &wanted = arguments.font;
    const fonts::BitmapFontCapabilities prop = LanguageFontOptions(module, arguments.language, texts);
    const FontWrapPlan plan = PlanFontWrap(arguments, prop, settingFile, fonts::FindFontImage(file).has_value());
    const std::unique_ptr<printer::FontToWrap> font =
        printer::ReadFontFile(std::move(file), plan.choices, prop, settingFile);
    describe(arguments.operands.front(), *font, plan);
    const bool wraps = wanted.output || wanted.download;
    if (wraps) printer::CheckWrap(*font, prop);
    // Nothing is created for a font that is refused.
    CheckFontDestinations(wanted, texts);
    std::vector<uint8_t> stream;
    if (wraps) stream = printer::WrapStream(module, *font, plan.memory);
    if (wanted.output) SaveFontStream(*wanted.output, stream, texts);
    if (wanted.preview)
        WritePreviewPages(*wanted.preview, printer::PreviewPages(*font),
                          [&](const fonts::PreviewPage &page) { return printer::DrawPreviewPage(*font, page); });
    // An image re-wrapped goes as a made font, raw glyphs as a font file.
    if (wanted.download)
        DownloadFontStream(arguments, module, std::move(stream), font->isImage() ? kFontMakeTag : kBitmapFontTag,
                           messages::kDownloadFailed, texts);
}

}  // namespace

void RunDownloadFont(const Arguments &arguments, const kdx::LanguageModule &module, const MessageTexts &texts) {
    std::vector<uint8_t> file = readFile(arguments.operands.front(), messages::kFontFileEmpty, texts);
    DownloadFontStream(arguments, module, std::move(file), kBitmapFontTag, messages::kDownloadFailed, texts);
}

void RunFontWrap(const Arguments &arguments, const kdx::LanguageModule &module, const MessageTexts &texts,
                 const fs::path &settingFile) {
    std::vector<uint8_t> file = readFile(arguments.operands.front(), messages::kFontFileMissing, texts);
    try {
        wrap(arguments, module, texts, settingFile, std::move(file));
    } catch (const printer::WrapError &error) {
        throw Failure{exitCodeOf(error), texts.text(error.message(), error.what())};
    }
}

}  // namespace glyphmill::cli
