/*
 * Runs the bitmap-font actions in a fixed order. The font is prepared from a FontSource and the
 * save target is chosen. The glyphs are then drawn once into the module's stream, which is written
 * to the file, previewed as pages and handed to the pending download job. Each failure is shown
 * through FontGenerationPrompts with the message of its action and ends the run with an outcome.
 */
#include "glyphmill/dialogs/fonts/font_generation_workflow.h"

#include <new>
#include <optional>

#include "glyphmill/settings/text_catalogue.h"
#include "printer/bitmap_font_file.h"

namespace glyphmill {
namespace {

using printer::MessageKind;

// Steps 1 to 4 of every action; a failure shows 613 with its cause.
std::optional<PreparedFont> prepareOrSay(const FontSource &source, FontGenerationPrompts &prompts) {
    // Preparation failures of the two kinds caught here become message 613 and nothing; any other
    // exception passes on to the caller.
    try {
        return source();
    } catch (const printer::BitmapFontError &error) {
        prompts.showMessage(messages::kFontNotMade, MessageKind::Error, error.what());
    } catch (const std::bad_alloc &) {
        prompts.showMessage(messages::kFontNotMade, MessageKind::Error, "not enough memory to measure the characters");
    }
    return std::nullopt;
}

// The glyph block, drawn on the task's thread while the prompts follow it; nothing when the
// user cancelled. Throws what the drawing threw.
std::optional<fonts::GlyphBlock> render(PreparedFont &prepared, FontGenerationPrompts &prompts, RenderPurpose purpose) {
    // followRendering returns only after the task has finished, so result() is read once drawing
    // has ended; an empty result means the user cancelled, and only drawn glyphs get fit advice.
    RenderTask task(*prepared.font, *prepared.rasteriser, purpose);
    prompts.followRendering(task);
    std::optional<fonts::GlyphBlock> glyphs = task.result();
    if (glyphs) prompts.glyphsDrawn(AdviseFit(task.fit(), prepared));
    return glyphs;
}

FontSource fromPages(FontGenerationModel &model, const RasteriserFactory &openFont) {
    // The lambda keeps references to model and openFont, so the source must be called while both
    // live, as MakeFont does before it returns.
    return [&model, &openFont] { return model.prepare(openFont); };
}

}  // namespace

FontActionOutcome MakeFont(const FontSource &source, const std::string &language, const DownloadContext &context,
                           FontActions actions, FontGenerationPrompts &prompts) {
    // Checked before preparing, so a download without a module fails at once with 600 and nothing
    // is measured.
    if (actions.download && !context.module) {
        prompts.showMessage(messages::kMissingTexts, MessageKind::Error, "no command language module is loaded");
        return FontActionOutcome::NotMade;
    }
    std::optional<PreparedFont> prepared = prepareOrSay(source, prompts);
    if (!prepared) return FontActionOutcome::NotMade;
    prompts.fontPrepared(*prepared);

    // A save asks where first; its failures say 603, a download's 613 or 502.
    std::filesystem::path file;
    if (actions.save) {
        // Runs on every file picked inside the save dialog: a non-empty problem text is shown and
        // keeps the dialog open.
        const SaveTargetCheck check = [&prompts](const std::filesystem::path &chosen) {
            const std::string problem = FontFileTargetProblem(chosen);
            if (!problem.empty()) prompts.showMessage(messages::kCannotCreateFile, MessageKind::Error, problem);
            return problem.empty();
        };
        const std::string proposed =
            printer::ProposedFontFileName(language, prepared->request.encoding, prepared->setName);
        file = prompts.saveFile(kFontSaveTitle, printer::FontFileFilter(language), proposed, check);
        if (file.empty()) return FontActionOutcome::Cancelled;
    }
    // Failures after this point are reported by what the run set out to do: with a save, 603 and
    // Failed; otherwise, 613 and NotMade.
    const auto fail = [&prompts, &actions](const std::string &cause) {
        if (actions.save) {
            prompts.showMessage(messages::kFontSaveFailed, MessageKind::Error, cause);
            return FontActionOutcome::Failed;
        }
        prompts.showMessage(messages::kFontNotMade, MessageKind::Error, cause);
        return FontActionOutcome::NotMade;
    };

    std::optional<fonts::GlyphBlock> glyphs;
    std::vector<uint8_t> stream;
    if (actions.save || actions.download) {
        // A save needs the module too, because the file holds the module's stream.
        if (!context.module) return fail("no command language module is loaded");
        try {
            glyphs = render(*prepared, prompts, actions.save ? RenderPurpose::Save : RenderPurpose::Download);
            if (!glyphs) return FontActionOutcome::Cancelled;
            platform::Result<std::vector<uint8_t>> built =
                printer::BitmapFontStream(*context.module, *prepared->font, *glyphs, context.memory);
            // A module that builds nothing is said so; ending without a word would look like success.
            if (!built) return fail(built.cause());
            stream = *std::move(built);
        } catch (const printer::BitmapFontError &error) {
            return fail(error.what());
        } catch (const std::bad_alloc &) {
            // Running out of memory counts as a save failure when saving; on a download alone it
            // gets the out-of-memory message and still counts as Failed.
            if (actions.save) return fail("not enough memory for the font");
            prompts.showMessage(messages::kOutOfMemory, MessageKind::Error, "not enough memory for the font");
            return FontActionOutcome::Failed;
        }
    }

    if (actions.save) {
        if (const platform::Outcome saved = printer::SaveFontFile(file, stream); !saved) return fail(saved.cause());
        prompts.showMessage(messages::kFontFileSaved, MessageKind::Information, {});
    }

    if (actions.preview) {
        try {
            // Glyphs drawn for a save or a download are reused by the pages; otherwise each page
            // draws its own glyphs when it is shown.
            FontPreview preview(*prepared->font, *prepared->rasteriser, glyphs ? &*glyphs : nullptr);
            prompts.showPreview(preview);
        } catch (const printer::BitmapFontError &error) {
            prompts.showMessage(messages::kFontNotMade, MessageKind::Error, error.what());
            // A preview failure ends the run even when a file was already saved.
            return FontActionOutcome::NotMade;
        }
    }

    if (actions.download) {
        // context.job and context.status are dereferenced, so a download needs both set; the job
        // is cleared first so nothing from an earlier download stays in it.
        printer::DownloadJob &job = *context.job;
        job.clear();
        job.WorkflowTag = printer::Workflow::FontMake;
        job.ObjectName = prepared->request.name;
        job.CommandBuffer = std::move(stream);
        const printer::DownloadResult result =
            printer::DownloadPendingJob(context.printer, context.module, context.memory, job, *context.status,
                                        prompts.downloadUi(), context.timing, messages::kOutOfMemory);
        if (!result) return FontActionOutcome::Failed;
    }
    return FontActionOutcome::Done;
}

FontActionOutcome PreviewFont(FontGenerationModel &model, const DownloadContext &context,
                              const RasteriserFactory &openFont, FontGenerationPrompts &prompts) {
    return MakeFont(fromPages(model, openFont), model.language(), context, {.preview = true}, prompts);
}

FontActionOutcome SaveFont(FontGenerationModel &model, const DownloadContext &context,
                           const RasteriserFactory &openFont, FontGenerationPrompts &prompts) {
    return MakeFont(fromPages(model, openFont), model.language(), context, {.save = true}, prompts);
}

FontActionOutcome DownloadFont(FontGenerationModel &model, const DownloadContext &context,
                               const RasteriserFactory &openFont, FontGenerationPrompts &prompts) {
    return MakeFont(fromPages(model, openFont), model.language(), context, {.download = true}, prompts);
}

}  // namespace glyphmill
