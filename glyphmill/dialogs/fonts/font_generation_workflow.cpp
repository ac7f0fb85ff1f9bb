#include "glyphmill/dialogs/fonts/font_generation_workflow.h"

#include <new>
#include <optional>

#include "glyphmill/settings/text_catalogue.h"
#include "printer/bitmap_font_file.h"

namespace glyphmill {
namespace {

using printer::MessageKind;

// Steps 1 to 4 of every action; a failure shows 613 with its cause.
std::optional<PreparedFont> prepareOrSay(FontGenerationModel &model, const RasteriserFactory &openFont,
                                         FontGenerationPrompts &prompts) {
    try {
        return model.prepare(openFont);
    } catch (const printer::BitmapFontError &error) {
        prompts.showMessage(texts::kFontNotMade, MessageKind::Error, error.what());
    } catch (const std::bad_alloc &) {
        prompts.showMessage(texts::kFontNotMade, MessageKind::Error, "not enough memory to measure the characters");
    }
    return std::nullopt;
}

// The glyph block, drawn on the task's thread while the prompts follow it; nothing when the
// user cancelled. Throws what the drawing threw.
std::optional<fonts::GlyphBlock> render(PreparedFont &prepared, FontGenerationPrompts &prompts) {
    RenderTask task(*prepared.font, *prepared.rasteriser);
    prompts.followRendering(task);
    return task.result();
}

// The proposed name of the saved file: language, encoding and the set's name as listed.
std::string proposedName(FontGenerationModel &model, const printer::BitmapFontRequest &request) {
    // The font page lists the sets of the request's group; the request's set is one of them.
    const std::vector<std::string> &sets = model.fontPage().charsets();
    const std::string setName =
        request.set >= 0 && std::size_t(request.set) < sets.size() ? sets[std::size_t(request.set)] : std::string();
    return printer::ProposedFontFileName(model.language(), request.encoding, setName);
}

}  // namespace

FontActionOutcome PreviewFont(FontGenerationModel &model, const DownloadContext &, const RasteriserFactory &openFont,
                              FontGenerationPrompts &prompts) {
    std::optional<PreparedFont> prepared = prepareOrSay(model, openFont, prompts);
    if (!prepared) return FontActionOutcome::NotMade;
    try {
        FontPreview preview(*prepared->font, *prepared->rasteriser);
        prompts.showPreview(preview);
    } catch (const printer::BitmapFontError &error) {
        prompts.showMessage(texts::kFontNotMade, MessageKind::Error, error.what());
        return FontActionOutcome::NotMade;
    }
    return FontActionOutcome::Done;
}

FontActionOutcome SaveFont(FontGenerationModel &model, const DownloadContext &context,
                           const RasteriserFactory &openFont, FontGenerationPrompts &prompts) {
    std::optional<PreparedFont> prepared = prepareOrSay(model, openFont, prompts);
    if (!prepared) return FontActionOutcome::NotMade;

    const SaveTargetCheck check = [&prompts](const std::filesystem::path &file) {
        const std::string problem = FontFileTargetProblem(file);
        if (!problem.empty()) prompts.showMessage(texts::kCannotCreateFile, MessageKind::Error, problem);
        return problem.empty();
    };
    const std::filesystem::path file = prompts.saveFile(kFontSaveTitle, printer::FontFileFilter(model.language()),
                                                        proposedName(model, prepared->request), check);
    if (file.empty()) return FontActionOutcome::Cancelled;

    const auto fail = [&prompts](const std::string &cause) {
        prompts.showMessage(texts::kFontSaveFailed, MessageKind::Error, cause);
        return FontActionOutcome::Failed;
    };
    if (!context.module) return fail("no command language module is loaded");
    try {
        const std::optional<fonts::GlyphBlock> glyphs = render(*prepared, prompts);
        if (!glyphs) return FontActionOutcome::Cancelled;
        const auto stream =
            printer::BitmapFontStream(*context.module, *prepared->font, *glyphs, context.memory);
        if (!stream) return fail(stream.cause());
        if (const platform::Outcome saved = printer::SaveFontFile(file, *stream); !saved)
            return fail(saved.cause());
    } catch (const printer::BitmapFontError &error) {
        return fail(error.what());
    } catch (const std::bad_alloc &) {
        return fail("not enough memory for the font");
    }
    prompts.showMessage(texts::kFontFileSaved, MessageKind::Information, {});
    return FontActionOutcome::Done;
}

FontActionOutcome DownloadFont(FontGenerationModel &model, const DownloadContext &context,
                               const RasteriserFactory &openFont, FontGenerationPrompts &prompts) {
    if (!context.module) {
        prompts.showMessage(texts::kMissingTexts, MessageKind::Error, "no command language module is loaded");
        return FontActionOutcome::NotMade;
    }
    std::optional<PreparedFont> prepared = prepareOrSay(model, openFont, prompts);
    if (!prepared) return FontActionOutcome::NotMade;

    printer::DownloadJob &job = *context.job;
    try {
        const std::optional<fonts::GlyphBlock> glyphs = render(*prepared, prompts);
        if (!glyphs) return FontActionOutcome::Cancelled;
        auto stream = printer::BitmapFontStream(*context.module, *prepared->font, *glyphs,
                                                 context.memory);
        // A module that builds nothing is said so; ending without a word would look like success.
        if (!stream) {
            prompts.showMessage(texts::kFontNotMade, MessageKind::Error, stream.cause());
            return FontActionOutcome::NotMade;
        }
        job.clear();
        job.WorkflowTag = kFontMakeTag;
        job.CommandBuffer = *std::move(stream);
    } catch (const printer::BitmapFontError &error) {
        prompts.showMessage(texts::kFontNotMade, MessageKind::Error, error.what());
        return FontActionOutcome::NotMade;
    } catch (const std::bad_alloc &) {
        job.clear();
        prompts.showMessage(texts::kOutOfMemory, MessageKind::Error, "not enough memory for the font");
        return FontActionOutcome::Failed;
    }
    const printer::DownloadResult result =
        printer::DownloadPendingJob(context.printer, context.module, context.memory, job, *context.status,
                                     prompts.downloadUi(), context.timing, texts::kOutOfMemory);
    return result ? FontActionOutcome::Done : FontActionOutcome::Failed;
}

}  // namespace glyphmill
