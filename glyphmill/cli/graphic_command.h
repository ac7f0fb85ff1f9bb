// glyphmill-cli's graphic command: the graphic download's wizard run from the command line.
// The picture is turned, scaled, made black and white, named and wrapped into the language's
// command by the same rules the window's wizard follows; the stream is saved, the picture
// previewed, or both downloaded.
#pragma once

#include "glyphmill/cli/cli_arguments.h"
#include "glyphmill/cli/terminal_prompts.h"
#include "glyphmill/dialogs/downloads/download_workflows.h"

namespace glyphmill::cli {

// Failure kBadUsage, before anything is written: a destination that cannot take its file
// (700), a file that cannot be read (105) or is no picture (614), a size outside 1 to 9999
// dots, a format the language does not offer, a name the printer cannot hold. Failure
// kPrinterFailure: no format at all (106), the payload (604) or the stream (107) that cannot be
// made, a result that cannot be written, a download that fails (503, 504).
void RunGraphic(const Arguments &arguments, const DownloadContext &download, const MessageTexts &texts);

}  // namespace glyphmill::cli
