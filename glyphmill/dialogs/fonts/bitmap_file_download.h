// Command 32812 for bitmap font files: after the font type "Bitmap Font", the open-file dialog,
// the download mode (dialog 333) and either the file's bytes as they are or, through the
// property dialog (dialog 146), the file wrapped into the bound language's font command; then
// the download step. Windows are reached only through BitmapFilePrompts.
#pragma once

#include "glyphmill/dialogs/fonts/bitmap_font_set_model.h"
#include "glyphmill/dialogs/downloads/download_workflows.h"

namespace glyphmill {

inline constexpr char16_t kBitmapFontOpenTitle[] = u"打开点阵字体文件";

enum class DownloadMode {
    SendUnchanged,  // "原始文件下载": the file's bytes go to the printer as they are
    Rewrap,         // "编辑文件下载": the file's glyphs wrapped into the language's font command
};

class BitmapFilePrompts : public DownloadPrompts {
public:
    // The download-mode dialog, opening on `mode`; false when cancelled.
    virtual bool chooseDownloadMode(DownloadMode &mode) = 0;

    // A file that "send the file unchanged" refuses (FontFileCheck): message `refusal` with
    // what the file is (`finding`), then the question whether to send it all the same. True
    // only when the user insists.
    virtual bool sendAnyway(int refusal, const std::string &finding) = 0;

    // The property dialog on the model. Its preview shows the pages of the file as the model
    // reads it; its OK wraps the file for the module and memory (model.wrap) and closes only
    // once that worked, or says why not and stays open. The command, or nothing when cancelled.
    virtual std::optional<std::vector<uint8_t>> setBitmapFont(BitmapFontSetModel &model,
                                                              const kdx::LanguageModule &module,
                                                              printer::Memory memory) = 0;
};

enum class BitmapFileOutcome {
    Cancelled,     // a dialog was cancelled; nothing was sent
    FileEmpty,     // message 102: nothing to send unchanged
    FileMissing,   // message 601: nothing to wrap
    NoProperties,  // message 600: the module does not describe its bitmap fonts
    BadFontImage,  // message 100, 811 or 815: the file holds a font that cannot be converted
    Refused,       // message 810 to 815: not the language's font, and the user did not insist
    Sent,          // message 800
    Failed,        // message 503 or 504
};

// From the open-file dialog on, the font type "Bitmap Font" being chosen. A file that cannot be
// read goes on as an empty one: the download mode's refusal (102 or 601) names the cause. A
// file is sent unchanged only when it is a whole font saved for the language, or when the user
// insists after being told what it is.
BitmapFileOutcome RunBitmapFileSteps(const DownloadContext &context, BitmapFilePrompts &prompts);

// Command 32812: the font type, then the TrueType steps or the bitmap font file's.
void RunFontDownloadWorkflow(const DownloadContext &context, BitmapFilePrompts &prompts);

}  // namespace glyphmill
