// glyphmill-cli font-make: a bitmap font of a character set drawn from an installed font,
// saved as a font file, drawn as preview pages and downloaded, as the generation dialog does.
#pragma once

#include <filesystem>
#include <string>

#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/terminal_prompts.h"
#include "glyphmill/dialogs/downloads/download_workflows.h"
#include "fonts/bitmap_font_capabilities.h"
#include "kdx/module_abi.h"

namespace kdx {
class LanguageModule;
}

namespace glyphmill::cli {

// The bound language's bitmap-font options (its fonts::BitmapFontCapabilities). Failure (message 600) when the module
// does not say.
fonts::BitmapFontCapabilities LanguageFontOptions(const kdx::LanguageModule &module, const std::string &language,
                              const MessageTexts &texts);

// Checks the choices (UsageError), then runs the generation dialog's workflow with them: the
// glyphs drawn once with progress on standard error, --output written, --preview written and
// the font downloaded, in that order. Failure with the exit code: kBadUsage for a destination
// that cannot be created or choices that give no font, kPrinterFailure for a module that builds
// nothing, a file that cannot be written and a download that fails.
void RunFontMake(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts);

}  // namespace glyphmill::cli
