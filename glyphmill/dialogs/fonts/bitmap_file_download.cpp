/*
 * Runs the bitmap font file download: RunFontDownloadWorkflow takes the font-type choice, and
 * RunBitmapFileSteps opens a file, loads it into the shared DownloadJob and asks for the download
 * mode. It then either sends the bytes unchanged after FontFileCheck or hands them to the property
 * dialog to be wrapped into a command. Both paths end in send, which downloads the job's
 * CommandBuffer. The job is cleared at the start and again when a later step gives up.
 */
#include "glyphmill/dialogs/fonts/bitmap_file_download.h"

#include "glyphmill/dialogs/fonts/font_file_check.h"
#include "glyphmill/settings/text_catalogue.h"
#include "platform/text_codec.h"
#include "printer/module_front.h"
#include "printer/source_file.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill {
namespace {

// Reads the file into the job; why it cannot be used when it is missing, unreadable or empty.
std::string loadFile(const std::string &path, printer::DownloadJob &job) {
    // Empty on success; a failed load does not stop the steps, and its cause becomes the detail of
    // the empty-file message in whichever mode is chosen.
    return printer::LoadSourceFile(path, job) ? std::string() : printer::SourceFileProblem(path);
}

BitmapFileOutcome send(const DownloadContext &context, BitmapFilePrompts &prompts) {
    const printer::DownloadResult result = printer::DownloadPendingJob(
        context.printer, context.module, context.memory, *context.job, *context.status, prompts.downloadUi(),
        context.timing);
    return result ? BitmapFileOutcome::Sent : BitmapFileOutcome::Failed;
}

BitmapFileOutcome sendUnchanged(const DownloadContext &context, BitmapFilePrompts &prompts,
                                const std::string &problem) {
    printer::DownloadJob &job = *context.job;
    if (job.SourceBuffer.empty()) {
        prompts.showFailure(messages::kFontFileEmpty, problem);
        job.clear();
        return BitmapFileOutcome::FileEmpty;
    }
    const FontFileCheck check(job.SourceBuffer, context.language);
    // A nonzero refusal means the file is not what the language takes; it is sent only when the
    // user insists.
    if (const int refusal = check.unchangedRefusal(); refusal != 0 && !prompts.sendAnyway(refusal, check.cause())) {
        job.clear();
        return BitmapFileOutcome::Refused;
    }
    // A file found to be saved for this language downloads under the name it carries.
    if (check.finding().savedFor(context.language)) job.ObjectName = platform::FromUtf8(check.finding().name);
    job.CommandBuffer = std::move(job.SourceBuffer);
    // Swapping with a fresh vector leaves the moved-from buffer surely empty and without its
    // allocation.
    std::vector<uint8_t>().swap(job.SourceBuffer);
    return send(context, prompts);
}

BitmapFileOutcome rewrap(const DownloadContext &context, BitmapFilePrompts &prompts, const std::string &problem) {
    printer::DownloadJob &job = *context.job;
    if (job.SourceBuffer.empty()) {
        prompts.showFailure(messages::kFontFileMissing, problem);
        job.clear();
        return BitmapFileOutcome::FileMissing;
    }
    // Without a module there are no capabilities, so the module is known to exist where it is
    // dereferenced below.
    const std::optional<fonts::BitmapFontCapabilities> prop =
        context.module ? printer::ModuleFront(*context.module).fontCapabilities() : std::nullopt;
    if (!prop) {
        prompts.showFailure(messages::kMissingTexts, "the command language module does not describe its bitmap fonts");
        job.clear();
        return BitmapFileOutcome::NoProperties;
    }
    std::optional<BitmapFontSetModel> model;
    try {
        // The dialog owns the file from here on; closing it frees it.
        model.emplace(std::move(job.SourceBuffer), *prop, context.language, context.settingFile);
    } catch (const printer::WrapError &error) {
        prompts.showFailure(error.message(), error.what());
        job.clear();
        return BitmapFileOutcome::BadFontImage;
    }
    std::optional<std::vector<uint8_t>> command = prompts.setBitmapFont(*model, *context.module, context.memory);
    // Tag and name are read before reset() frees the model and the file it owns; the source path
    // is kept across job.clear() so the sent job still names its file.
    const printer::Workflow tag = model->workflowTag();
    const std::u16string objectName = model->fields().fontName();
    model.reset();
    const std::string path = job.SourcePath;
    job.clear();
    // On cancel the job stays cleared, so nothing of this file is left pending.
    if (!command) return BitmapFileOutcome::Cancelled;
    job.WorkflowTag = tag;
    job.ObjectName = objectName;
    job.SourcePath = path;
    job.CommandBuffer = std::move(*command);
    return send(context, prompts);
}

}  // namespace

BitmapFileOutcome RunBitmapFileSteps(const DownloadContext &context, BitmapFilePrompts &prompts) {
    printer::DownloadJob &job = *context.job;
    // Clearing first keeps a previous download's buffers and name out of this one.
    job.clear();
    job.WorkflowTag = printer::Workflow::BitmapFont;
    const std::string path = prompts.openFile(kBitmapFontOpenTitle, kAnyFileFilter);
    if (path.empty()) return BitmapFileOutcome::Cancelled;
    job.SourcePath = path;
    const std::string problem = loadFile(path, job);

    DownloadMode mode = DownloadMode::SendUnchanged;
    if (!prompts.chooseDownloadMode(mode)) {
        job.clear();
        return BitmapFileOutcome::Cancelled;
    }
    return mode == DownloadMode::SendUnchanged ? sendUnchanged(context, prompts, problem)
                                               : rewrap(context, prompts, problem);
}

void RunFontDownloadWorkflow(const DownloadContext &context, BitmapFilePrompts &prompts) {
    FontTypeModel fontType(context.language);
    if (!prompts.chooseFontType(fontType)) return;
    const std::optional<printer::Workflow> tag = fontType.chosenTag();
    // When the selected entry is unavailable there is no tag, and nothing starts.
    if (tag == printer::Workflow::TrueTypeFont) {
        RunTrueTypeFileSteps(context, prompts);
    } else if (tag == printer::Workflow::BitmapFont) {
        RunBitmapFileSteps(context, prompts);
    }
}

}  // namespace glyphmill
