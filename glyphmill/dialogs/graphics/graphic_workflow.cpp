/*
 * Drives the menu's graphic download. The job is cleared and tagged, a file is chosen and decoded,
 * the wizard texts are read from the language file, and the wizard runs. Only a Finish that built
 * a stream leads on to the send. Each earlier exit maps to its own GraphicOutcome.
 */
#include "glyphmill/dialogs/graphics/graphic_workflow.h"

#include "glyphmill/dialogs/graphics/image_name.h"
#include "glyphmill/settings/language_file.h"
#include "link/message_numbers.h"

namespace glyphmill {

GraphicSource OpenGraphicPicture(const std::string &path, printer::DownloadJob &job, GraphicPrompts &prompts) {
    GraphicSource source = LoadGraphicSource(path);
    if (!source.picture) {
        // The failure is shown with its cause before the job is emptied; the caller sees the empty
        // picture and stops.
        prompts.showFailure(source.message, source.cause);
        job.clear();
    }
    return source;
}

printer::DownloadResult SendGraphic(const DownloadContext &context, printer::LinkUi &ui) {
    // Passes the context's printer, module, memory, job, status and timing to the download step.
    // The job and status pointers are dereferenced, so both must be set.
    return printer::DownloadPendingJob(context.printer, context.module, context.memory, *context.job, *context.status,
                                       ui, context.timing);
}

GraphicOutcome RunGraphicWorkflow(const GraphicContext &context, GraphicPrompts &prompts) {
    printer::DownloadJob &job = *context.download.job;
    // Starts from an empty job so that nothing of an earlier command is sent.
    job.clear();
    job.WorkflowTag = printer::Workflow::Graphic;
    const std::string path = prompts.openFile(kGraphicOpenTitle, kGraphicFilter);
    // An empty path from the dialog counts as a cancel.
    if (path.empty()) return GraphicOutcome::Cancelled;
    job.SourcePath = path;

    // A file that cannot be read or decoded ends the command: there is no picture to go on with.
    GraphicSource source = OpenGraphicPicture(path, job, prompts);
    if (!source.picture)
        return source.message == messages::kFileUnreadable ? GraphicOutcome::FileUnreadable
                                                           : GraphicOutcome::NotAPicture;
    const std::filesystem::path &texts = context.download.languageFile;
    const auto titles = SectionTexts(texts, "Wizard", 3);
    // Three page titles are required; without them the wizard is never shown.
    if (!titles) {
        prompts.showMessage(messages::kMissingTexts);
        job.clear();
        return GraphicOutcome::TextsMissing;
    }
    // Without button texts the wizard still runs, with the standard ones.
    const auto buttons = SectionTexts(texts, "WizardButton", 4);
    // The message is shown, but the run goes on with no button texts, which means the standard
    // ones.
    if (!buttons) prompts.showMessage(messages::kMissingTexts);

    // The wizard lives only in this scope, and its default name comes from the file's title.
    GraphicWizard wizard(context, std::move(*source.picture), DefaultImageName(path));
    const bool finished = prompts.runWizard(wizard, *titles, buttons);
    if (!finished || !wizard.streamReady()) {
        job.clear();
        // A wizard closed by Finish without a stream, after 604 or 107, is NotBuilt; a cancelled
        // wizard is Cancelled.
        return finished ? GraphicOutcome::NotBuilt : GraphicOutcome::Cancelled;
    }
    // The wizard is gone; only now is the stream sent.
    return SendGraphic(context.download, prompts.downloadUi()).sent() ? GraphicOutcome::Sent : GraphicOutcome::Failed;
}

}  // namespace glyphmill
