// Where the bitmap fonts of font-make and font-wrap go: the font file (the stream exactly as it
// is downloaded), the preview pages as PNG files, and the printer through the download step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fonts/preview_image.h"
#include "fonts/preview_pages.h"
#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/terminal_prompts.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill::cli {

// Refuses, before any work, a --output whose folder is missing or not writable or that names a
// folder, and a --preview folder that cannot be created or written to: Failure kBadUsage with
// message 700, as the save dialog refuses them.
void CheckFontDestinations(const BitmapFontArguments &font, const MessageTexts &texts);

// Saves the stream as the whole file and says so (message 804); Failure kPrinterFailure with
// message 603 when it cannot be written (nothing half-written is left).
void SaveFontStream(const std::filesystem::path &file, const std::vector<uint8_t> &stream, const MessageTexts &texts);

// Writes folder/page-001.png, page-002.png, ... one dot per pixel, each drawn by draw, and says
// where. Failure kPrinterFailure when a page cannot be written.
void WritePreviewPages(const std::filesystem::path &folder, const std::vector<fonts::PreviewPage> &pages,
                       const std::function<images::MonoImage(const fonts::PreviewPage &)> &draw);

// Sends the stream through the download step with the workflow's tag: the free memory first,
// progress on standard error, message 800 on standard output. Failure kPrinterFailure with
// failureMessage (or 504 for too little free memory) and its cause.
void DownloadFontStream(const Arguments &arguments, const kdx::LanguageModule &module, std::vector<uint8_t> stream,
                        const std::string &workflowTag, int failureMessage, const MessageTexts &texts);

}  // namespace glyphmill::cli
