/*
 * Sends the bitmap font commands' results to their destinations. CheckFontDestinations refuses a
 * bad --output or --preview before any work; SaveFontStream then writes the stream as a file,
 * WritePreviewPages draws each preview page through the caller's draw function into numbered PNG
 * files, and DownloadFontStream hands the stream to the download step. Every failure leaves as a
 * Failure carrying an exit kind (kBadUsage or kPrinterFailure) and a text, and the save and
 * preview success lines go to standard output.
 */
#include "glyphmill/cli/font_results.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "glyphmill/cli/cli_failure.h"
#include "images/mono_png.h"
#include "link/message_numbers.h"
#include "printer/bitmap_font_file.h"
#include "printer/download_step.h"

namespace fs = std::filesystem;

namespace glyphmill::cli {
namespace {

// Numbers are padded to three digits, so page 7 is page-007.png and pages sort by name up to 999;
// a larger number just gets more digits, well inside the 32-byte buffer.
std::string pageFile(std::size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu.png", number);
    return name;
}

}  // namespace

void CheckFontDestinations(const BitmapFontArguments &font, const MessageTexts &texts) {
    // Every refusal here is a usage failure built from the cannot-create-file message, with the
    // cause as its argument.
    auto refuse = [&](const std::string &cause) {
        throw Failure{kBadUsage, texts.text(messages::kCannotCreateFile, cause)};
    };
    std::error_code error;
    if (font.output) {
        // The output file is only judged here, not created; an empty problem text means the target
        // is acceptable.
        if (const std::string problem = printer::FontFileTargetProblem(*font.output); !problem.empty()) refuse(problem);
    }
    if (font.preview) {
        // The preview folder is created here, parents included, so a missing folder passes as long
        // as it can be made; an existing folder reports no error.
        fs::create_directories(*font.preview, error);
        if (error) refuse(font.preview->string() + ": " + error.message());
        // errno from the failed access call names the cause in the refusal.
        if (access(font.preview->c_str(), W_OK) != 0) refuse(font.preview->string() + ": " + std::strerror(errno));
    }
}

void SaveFontStream(const fs::path &file, const std::vector<uint8_t> &stream, const MessageTexts &texts) {
    if (const auto saved = printer::SaveFontFile(file, stream); !saved)
        throw Failure{kPrinterFailure, texts.text(messages::kFontSaveFailed, saved.cause())};
    std::cout << texts.text(messages::kFontFileSaved) << " (" << file.string() << ", " << stream.size() << " bytes)\n";
}

void WritePreviewPages(const fs::path &folder, const std::vector<fonts::PreviewPage> &pages,
                       const std::function<images::MonoImage(const fonts::PreviewPage &)> &draw) {
    // The first page that cannot be written ends the loop; pages already written stay on disk, and
    // the image library's error text becomes a printer failure.
    try {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const images::MonoImage image = draw(pages[i]);
            // Files are numbered from 1, so pages[0] goes to page-001.png.
            images::WriteMonoPng(folder / pageFile(i + 1), image.width, image.height, image.rows);
        }
    } catch (const images::ImageError &error) {
        throw Failure{kPrinterFailure, error.what()};
    }
    // The summary names the first and the last file: three pages print "3 preview pages:
    // out/page-001.png to page-003.png".
    std::cout << pages.size() << (pages.size() == 1 ? " preview page: " : " preview pages: ")
              << (folder / pageFile(1)).string();
    if (pages.size() > 1) std::cout << " to " << pageFile(pages.size());
    std::cout << '\n';
}

void DownloadFontStream(const Arguments &arguments, const kdx::LanguageModule &module, std::vector<uint8_t> stream,
                        const std::string &workflowTag, int failureMessage, const MessageTexts &texts) {
    printer::DownloadJob job;
    printer::LinkStatus status;
    job.WorkflowTag = workflowTag;
    // The stream is moved into the job, which is why the function takes it by value.
    job.CommandBuffer = std::move(stream);
    TerminalUi ui(texts);
    // A false return means the download failed; the terminal UI holds the failure text, and a
    // fixed sentence is used when it holds none.
    if (!printer::DownloadPendingJob(arguments.printer(), &module, arguments.memory, job, status, ui, {},
                                      failureMessage))
        throw Failure{kPrinterFailure, ui.failure().empty() ? "the font was not sent" : ui.failure()};
}

}  // namespace glyphmill::cli
