// glyphmill-cli download-font and font-wrap: an existing bitmap font file sent unchanged, or its
// glyphs wrapped again into the bound language's font command, as the download-mode and
// property dialogs do.
#pragma once

#include <filesystem>

#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/terminal_prompts.h"
#include "glyphmill/dialogs/downloads/download_workflows.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill::cli {

// The window's bitmap-font-file steps with "send the file unchanged": the file's bytes as the
// command stream, through the download step (message 800). Failure: kBadUsage with message 102
// for a file that cannot be read or is empty; kPrinterFailure for a download that fails.
void RunDownloadFont(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts);

// The window's bitmap-font-file steps with "convert the file, then send it": the file read (a
// font image, a font saved with one, or raw glyphs), the property dialog answered from the
// choices (UsageError for choices it would not take), then --output written, --preview written
// and, with --download, the wrapped font sent. Failure with the language file's message and its
// cause: kBadUsage for a file that cannot be read (601), a set that does not fit it (100), a font
// the language does not take (701, 702, 703), a destination that cannot be created (700);
// kPrinterFailure for a module that refuses the glyphs (102), a file that cannot be written and
// a download that fails.
void RunFontWrap(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts);

}  // namespace glyphmill::cli
