#include "glyphmill/cli/font_file_commands.h"

#include "glyphmill/cli/cli_failure.h"
#include "glyphmill/cli/font_prompts.h"
#include "glyphmill/dialogs/fonts/bitmap_file_download.h"

namespace glyphmill::cli {
namespace {

// The window's steps for a bitmap font file from the open-file dialog on, answered from the
// command line.
void runBitmapFileSteps(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts,
                        DownloadMode mode) {
    TerminalBitmapFilePrompts prompts(texts, arguments, mode, context.settingFile);
    if (const std::optional<Failure> failure = prompts.failure(RunBitmapFileSteps(context, prompts))) throw *failure;
}

}  // namespace

void RunDownloadFont(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts) {
    runBitmapFileSteps(arguments, context, texts, DownloadMode::SendUnchanged);
}

void RunFontWrap(const Arguments &arguments, const DownloadContext &context, const MessageTexts &texts) {
    runBitmapFileSteps(arguments, context, texts, DownloadMode::Rewrap);
}

}  // namespace glyphmill::cli
