// The bitmap-font workflow: a font made from an installed font, previewed, saved into a file and
// downloaded. The generation dialog's three buttons each run one action; glyphmill-cli's
// font-make runs any of them at once, with the glyphs drawn once. It starts with the font's
// preparation (the dialog's pages or the command line's choices), then shows the pages, or draws
// the glyphs off the calling thread and writes the module's stream into a file or hands it to the
// download step. Windows and terminals are reached only through FontGenerationPrompts, so the
// order and the outcomes do not depend on either.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "glyphmill/dialogs/downloads/download_workflows.h"
#include "glyphmill/dialogs/fonts/font_generation_model.h"
#include "glyphmill/dialogs/fonts/font_preview_model.h"
#include "glyphmill/dialogs/fonts/glyph_fit_advice.h"
#include "glyphmill/dialogs/fonts/render_task.h"
#include "printer/bitmap_font_file.h"
#include "printer/download_ui.h"

namespace glyphmill {

// The save dialog's title.
inline constexpr char16_t kFontSaveTitle[] = u"保存点阵字体文件";

// Whether a chosen file may be written: true to take it; false keeps the save dialog open.
using SaveTargetCheck = std::function<bool(const std::filesystem::path &file)>;

class FontGenerationPrompts {
public:
    virtual ~FontGenerationPrompts() = default;

    // A numbered message; a failure's detail names its cause (empty when there is none).
    virtual void showMessage(int number, printer::MessageKind kind, const std::string &detail) = 0;

    // The save dialog with a name filter ("KDXZ Font (*.ZKZ)", empty for none) and a proposed
    // file name; every file the user picks is checked before the dialog closes. The chosen
    // path, empty when cancelled.
    virtual std::filesystem::path saveFile(const std::u16string &title, const std::string &filter,
                                           const std::string &proposedName, const SaveTargetCheck &check) = 0;

    // The progress window while the task draws: the share drawn and a Cancel button that
    // cancels the task. Returns once the task has finished.
    virtual void followRendering(RenderTask &task) = 0;

    // The preview dialog over the font's pages; returns when it is closed.
    virtual void showPreview(FontPreview &preview) = 0;

    // The transfer progress and the outcome message of the download step.
    virtual printer::LinkUi &downloadUi() = 0;

    // The font is prepared and measured; the command line describes it, the dialog shows nothing.
    virtual void fontPrepared(const PreparedFont &) {}

    // The glyphs are drawn: how many the cell cut and how many the face lacks, with what would
    // hold them.
    virtual void glyphsDrawn(const FitAdvice &) {}
};

enum class FontActionOutcome {
    Done,       // previewed, saved (804) or sent (800)
    Cancelled,  // the save dialog or the rendering was cancelled: nothing written or sent
    NotMade,    // the font cannot be made from the pages' choices (613), or no module (600)
    Failed,     // saving (603) or sending (502, 504) failed
};

using printer::FontFileTargetProblem;

// Where a run's font comes from: the generation dialog's pages (FontGenerationModel::prepare) or
// a command line's choices. Throws printer::BitmapFontError naming why no font can be made.
using FontSource = std::function<PreparedFont()>;

// What one run does with the font, in this order: save it (the save dialog first, before any
// glyph is drawn), show its pages, download it.
struct FontActions {
    bool save = false;
    bool preview = false;
    bool download = false;
};

// The run: the font prepared (613 with the cause when it cannot be; 600 when a download has no
// module), then each action asked for. Saving says 804, or 603 with the cause; the pages show
// the drawn glyphs when the font was drawn for a save or a download; the download goes through
// the download step (800; 502 when the printer was not reached or memory ran out, 504 for too
// little printer memory). The first action that fails ends the run.
FontActionOutcome MakeFont(const FontSource &source, const std::string &language, const DownloadContext &context,
                           FontActions actions, FontGenerationPrompts &prompts);

// The dialog's buttons: the run with one action, the font from the dialog's pages.
// Preview: the pages of the prepared font in the preview dialog.
FontActionOutcome PreviewFont(FontGenerationModel &model, const DownloadContext &context,
                              const RasteriserFactory &openFont, FontGenerationPrompts &prompts);

// Save: the save dialog (message 700 keeps it open on a file that cannot be created), the
// glyphs drawn with progress, the module's stream written whole into the file; 804 on success,
// 603 with the cause on any failure.
FontActionOutcome SaveFont(FontGenerationModel &model, const DownloadContext &context,
                           const RasteriserFactory &openFont, FontGenerationPrompts &prompts);

// Download: the glyphs drawn with progress, the module's stream into the pending job (tag
// "DotMatrixFontMake") and the download step; 800 on success, 502 when the printer was not
// reached or memory ran out, 504 for too little printer memory.
FontActionOutcome DownloadFont(FontGenerationModel &model, const DownloadContext &context,
                               const RasteriserFactory &openFont, FontGenerationPrompts &prompts);

}  // namespace glyphmill
