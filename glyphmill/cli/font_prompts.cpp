/*
 * Answers the bitmap-font workflows' dialog callbacks from command-line options instead of asking.
 * TerminalFontPrompts serves font-make, and TerminalBitmapFilePrompts serves download-font and
 * font-wrap by delegating most calls to TerminalPrompts. Shared helpers check destinations before
 * work starts, write preview pages as PNG files and report saved files with their size. Error
 * messages reported during a run are recorded rather than printed. Once the workflow returns its
 * outcome, failure() combines that outcome with the recorded text into a Failure carrying an exit
 * code. Descriptions and progress go to standard error; results and messages go to standard
 * output.
 */
#include "glyphmill/cli/font_prompts.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

#include "glyphmill/cli/font_choices.h"
#include "glyphmill/cli/font_wrap_plan.h"
#include "glyphmill/cli/option_values.h"
#include "glyphmill/cli/progress_line.h"
#include "images/image_error.h"
#include "images/mono_png.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font.h"
#include "printer/bitmap_font_file.h"
#include "printer/module_front.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

// Page numbers are zero-padded to at least three digits: 7 gives page-007.png and 1234 gives
// page-1234.png, which still fits the buffer.
std::string pageFile(std::size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu.png", number);
    return name;
}

// The module refusing the glyphs is the printer side's failure; everything else the file's or
// the choices'.
ExitCode exitCodeOf(const printer::WrapError &error) {
    // Only an empty font file or a failed wrap counts as the printer side's failure. Every other
    // wrap message is a usage error.
    return error.message() == messages::kFontFileEmpty || error.message() == messages::kFontWrapFailed
               ? kPrinterFailure
               : kBadUsage;
}

// What font-wrap takes the file for, on standard error.
void describe(const std::string &path, const printer::FontToWrap &font, const std::string &setName) {
    const FontSetting &setting = font.setting();
    const std::string cell = std::to_string(setting.cellWidth) + " x " + std::to_string(setting.cellHeight) + " dots";
    std::cerr << path << ": ";
    // A font image reports its encoding and character count, while raw glyphs report their count
    // and set. "at most" marks a proportional font, whose cell is only the largest glyph's size.
    // An empty setName means the glyphs are taken in file order.
    if (font.isImage())
        std::cerr << "a font image, " << EncodingName(font.mode()) << ", " << Counted(font.range().charCount, "character")
                  << ", " << cell << (IsFixedPitch(setting) ? "" : " at most") << '\n';
    else
        std::cerr << Counted(font.range().charCount, "glyph") << " of " << cell << ", "
                  << (setName.empty() ? "in file order" : setName + " in " + EncodingName(font.mode())) << '\n';
}

// The saved file's message with where it went and how large it is.
void sayFontSaved(const MessageTexts &texts, const fs::path &file) {
    std::error_code error;
    // The file is already saved at this point, so a size that cannot be read is printed as 0
    // rather than ending the command.
    const std::uintmax_t size = fs::file_size(file, error);
    std::cout << texts.text(messages::kFontFileSaved) << " (" << file.string() << ", " << (error ? 0 : size)
              << " bytes)\n";
}

}  // namespace

void CheckFontDestinations(const BitmapFontArguments &font, const MessageTexts &texts) {
    auto refuse = [&](const std::string &cause) {
        throw Failure{kBadUsage, texts.text(messages::kCannotCreateFile, cause)};
    };
    std::error_code error;
    if (font.output) {
        // The output file is only examined here, not created.
        if (const std::string problem = printer::FontFileTargetProblem(*font.output); !problem.empty()) refuse(problem);
    }
    if (font.preview) {
        // The preview folder and its parents are created up front. access then refuses an existing
        // folder that cannot be written to, using errno's text.
        fs::create_directories(*font.preview, error);
        if (error) refuse(font.preview->string() + ": " + error.message());
        if (access(font.preview->c_str(), W_OK) != 0) refuse(font.preview->string() + ": " + std::strerror(errno));
    }
}

void WritePreviewPages(const fs::path &folder, PagedPreview &preview, const MessageTexts &texts) {
    PreviewPager &pager = preview.pager();
    // The pager is rewound before the count is read. Each page is drawn from the pager's current
    // position, and the loop advances it after each page is written.
    pager.first();
    const std::size_t pages = std::size_t(pager.pageCount());
    try {
        for (std::size_t i = 0; i < pages; ++i, pager.next())
            images::WriteMonoPng(folder / pageFile(i + 1), preview.drawPage());
    } catch (const images::ImageError &error) {
        throw Failure{kPrinterFailure, error.what()};
    } catch (const printer::WrapError &error) {
        throw Failure{exitCodeOf(error), texts.text(error.message(), error.what())};
    } catch (const std::runtime_error &error) {
        // A runtime_error not caught by the clauses above is taken as a failure to draw, with the
        // preview's own message number.
        throw Failure{kPrinterFailure, texts.text(preview.drawFailureMessage(), error.what())};
    }
    std::cout << pages << (pages == 1 ? " preview page: " : " preview pages: ") << (folder / pageFile(1)).string();
    // Three pages in out print "3 preview pages: out/page-001.png to page-003.png"; one page
    // prints only the first file.
    if (pages > 1) std::cout << " to " << pageFile(pages);
    std::cout << '\n';
}

void TerminalFontPrompts::showMessage(int number, printer::MessageKind kind, const std::string &detail) {
    // Errors are recorded for failure() and not printed, with a later error replacing an earlier
    // one. The saved message uses the path that saveFile recorded.
    if (kind == printer::MessageKind::Error) failure_ = texts_.text(number, detail);
    else if (number == messages::kFontFileSaved) sayFontSaved(texts_, saved_);
    else std::cout << texts_.text(number) << '\n';
}

fs::path TerminalFontPrompts::saveFile(const std::u16string &, const std::string &, const std::string &,
                                       const SaveTargetCheck &check) {
    // An empty path is returned when --output is absent or the workflow's check rejects it.
    // Otherwise the path is remembered for the saved message.
    if (!font_.output || !check(*font_.output)) return {};
    return saved_ = *font_.output;
}

void TerminalFontPrompts::followRendering(RenderTask &task) {
    // Polls the task every 20 ms until it finishes, then shows its final percentage once more so
    // the line ends on the last value.
    ProgressLine progress("rendering");
    progress.show(0);
    while (!task.finished()) {
        progress.show(task.percent());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    progress.show(task.percent());
}

void TerminalFontPrompts::showPreview(FontPreview &preview) { WritePreviewPages(*font_.preview, preview, texts_); }

void TerminalFontPrompts::fontPrepared(const PreparedFont &prepared) {
    // This flag lets failure() tell choices that gave no font apart from a prepared font that the
    // module did not build.
    prepared_ = true;
    const printer::PreparedBitmapFont &font = *prepared.font;
    const FontSetting &setting = font.setting();
    std::cerr << prepared.setName << ": " << Counted(font.range().charCount, "character") << ", " << setting.cellWidth << " x "
              << setting.cellHeight << " dots" << (IsFixedPitch(setting) ? "" : " at most") << '\n';
    // Dropped characters are subset-text characters the set lacks: 2 gives "2 characters ... are
    // not in SET and are left out".
    if (font.droppedCharacters() > 0) {
        const char *is = font.droppedCharacters() == 1 ? "is" : "are";
        std::cerr << Counted(font.droppedCharacters(), "character") << " of the subset text " << is << " not in "
                  << prepared.setName << " and " << is << " left out\n";
    }
}

void TerminalFontPrompts::glyphsDrawn(const FitAdvice &advice) {
    if (!advice.fits()) std::cerr << DescribeFit(advice) << '\n';
}

Failure TerminalFontPrompts::failure(FontActionOutcome outcome) const {
    // Text recorded by showMessage takes precedence over the download UI's failure text.
    const std::string &said = failure_.empty() ? ui_.failure() : failure_;
    switch (outcome) {
        // Choices that give no font are the user's to change; a module that builds nothing the
        // printer side's.
        case FontActionOutcome::NotMade: return {prepared_ ? kPrinterFailure : kBadUsage, said};
        case FontActionOutcome::Cancelled: return {kBadUsage, said.empty() ? "nothing was made" : said};
        case FontActionOutcome::Failed:
        case FontActionOutcome::Done: break;
    }
    // Failed, and Done if ever passed in, end as a printer failure, with a fixed text when nothing
    // was recorded.
    return {kPrinterFailure, said.empty() ? "the font was not sent" : said};
}

bool TerminalBitmapFilePrompts::chooseDownloadMode(DownloadMode &mode) {
    // The download mode is fixed by the command, so this dialog never cancels.
    mode = mode_;
    return true;
}

bool TerminalBitmapFilePrompts::sendAnyway(int refusal, const std::string &finding) {
    const std::string &file = arguments_.operands.front();
    // --as-is sends the file despite any refusal and only notes the finding on standard error.
    if (arguments_.asIs) {
        std::cerr << file << ": " << finding << "; sent unchanged as asked (--as-is)\n";
        return true;
    }
    std::string instead;
    // The hint names the command that handles this kind of file, and the message always ends by
    // pointing to --as-is.
    if (refusal == messages::kFontFileForOtherLanguage || refusal == messages::kFontFileNeedsWrap)
        instead = "font-wrap converts it; ";
    else if (refusal == messages::kFontFileIsTrueType)
        instead = "download-ttf downloads it; ";
    terminal_.showFailure(refusal, file + ": " + finding + "; " + instead + "--as-is sends it unchanged all the same");
    return false;
}

std::optional<std::vector<uint8_t>> TerminalBitmapFilePrompts::setBitmapFont(BitmapFontSetModel &model,
                                                                             const kdx::LanguageModule &module,
                                                                             printer::Memory memory) {
    try {
        // A WrapError from reading, choosing or wrapping becomes a Failure whose exit code depends
        // on its message.
        return wrap(model, module, memory);
    } catch (const printer::WrapError &error) {
        throw Failure{exitCodeOf(error), texts_.text(error.message(), error.what())};
    }
}

std::optional<std::vector<uint8_t>> TerminalBitmapFilePrompts::wrap(BitmapFontSetModel &model,
                                                                    const kdx::LanguageModule &module,
                                                                    printer::Memory memory) {
    const BitmapFontArguments &wanted = arguments_.font;
    // The module must report its capabilities at this point, because the optional is dereferenced
    // directly.
    const fonts::BitmapFontCapabilities prop = *printer::ModuleFront(module).fontCapabilities();
    const FontWrapPlan plan = PlanFontWrap(arguments_, prop, settingFile_, model.isImage());
    if (!model.choose(plan.choices))
        throw Failure{kBadUsage, "the property dialog does not take these choices for " + arguments_.operands.front()};

    const std::unique_ptr<printer::FontToWrap> font = model.read();
    describe(arguments_.operands.front(), *font, plan.setName);
    // The command stream is built only when --output or --download needs it. With --preview alone
    // the font is only read and command stays empty.
    const bool wraps = wanted.output || wanted.download;
    std::vector<uint8_t> command;
    if (wraps) command = model.wrap(module, memory);
    // Nothing is created for a font that is refused.
    CheckFontDestinations(wanted, texts_);
    if (wanted.output) {
        if (const platform::Outcome saved = printer::SaveFontFile(*wanted.output, command); !saved)
            throw Failure{kPrinterFailure, texts_.text(messages::kFontSaveFailed, saved.cause())};
        sayFontSaved(texts_, *wanted.output);
    }
    if (wanted.preview) {
        FontFilePreview preview(*font);
        WritePreviewPages(*wanted.preview, preview, texts_);
    }
    // Without --download nothing goes to the download step. failure() accepts the resulting
    // outcome as success for font-wrap.
    if (!wanted.download) return std::nullopt;
    return command;
}

std::optional<Failure> TerminalBitmapFilePrompts::failure(BitmapFileOutcome outcome) const {
    switch (outcome) {
        case BitmapFileOutcome::Sent: return std::nullopt;
        // font-wrap without --download ends at the property dialog, its results written.
        case BitmapFileOutcome::Cancelled:
            // Cancelled counts as success only for font-wrap without --download. Every other
            // cancel falls through to a printer failure.
            if (mode_ == DownloadMode::Rewrap && !arguments_.font.download) return std::nullopt;
            break;
        case BitmapFileOutcome::FileEmpty:
        case BitmapFileOutcome::FileMissing:
        case BitmapFileOutcome::BadFontImage:
        // File problems and refusals are usage errors, reported with the text the terminal prompts
        // recorded.
        case BitmapFileOutcome::Refused: return Failure{kBadUsage, terminal_.failure()};
        case BitmapFileOutcome::NoProperties:
        case BitmapFileOutcome::Failed: break;
    }
    // NoProperties, Failed and the remaining Cancelled cases end as a printer failure, with a
    // fixed text when nothing was recorded.
    const std::string said = terminal_.failure();
    return Failure{kPrinterFailure, said.empty() ? "the font was not sent" : said};
}

}  // namespace glyphmill::cli
