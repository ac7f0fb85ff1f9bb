#include "glyphmill/dialogs/downloads/download_workflows.h"

#include "glyphmill/settings/language_file.h"
#include "glyphmill/settings/text_catalogue.h"
#include "printer/data_file_download.h"
#include "printer/language_profile.h"
#include "printer/source_file.h"
#include "printer/truetype_download.h"

namespace glyphmill {
namespace {

// The steps both downloads share once the kind of file is known: the file, its name, the
// stream and the download step.
DownloadOutcome loadNameAndSend(const DownloadContext &context, DownloadPrompts &prompts,
                                const std::u16string &title, const std::u16string &filter) {
    printer::DownloadJob &job = *context.job;
    const bool trueType = job.WorkflowTag == printer::Workflow::TrueTypeFont;

    const std::string path = prompts.openFile(title, filter);
    if (path.empty()) return DownloadOutcome::Cancelled;
    job.SourcePath = path;
    // An unreadable or empty file ends here: going on would send a command without data.
    if (!printer::LoadSourceFile(path, job)) {
        prompts.showMessage(messages::kFileUnreadable);
        job.clear();
        return DownloadOutcome::FileUnreadable;
    }
    // A file that is no font would be stored on the printer as one and fail only when used.
    if (trueType) {
        if (const std::string problem = printer::FontFileProblem(job.SourceBuffer); !problem.empty()) {
            prompts.showFailure(messages::kNotAFontFile, problem);
            job.clear();
            return DownloadOutcome::NotAFont;
        }
    }

    // The printer likely refuses a data file that is not hexadecimal text; it is sent as it is
    // only when the user wants it so.
    if (!trueType) {
        if (const std::string warning = printer::DataFileWarning(job.SourceBuffer);
            !warning.empty() && !prompts.askDespite(messages::kAskSendDataFile, warning)) {
            job.clear();
            return DownloadOutcome::Cancelled;
        }
    }

    const auto fileTypes = SectionTexts(context.languageFile, "FileType", 2);
    if (!fileTypes) {
        prompts.showMessage(messages::kMissingTexts);
        job.clear();
        return DownloadOutcome::TextsMissing;
    }
    NameDialogModel name(job.WorkflowTag, path, *fileTypes);
    if (!prompts.askName(name)) {
        job.clear();
        return DownloadOutcome::Cancelled;
    }

    job.ObjectName = name.result();
    const bool built = trueType ? printer::BuildTtfCommand(context.module, name.result(), context.memory, job)
                                : printer::BuildDataCommand(name.result(), context.memory, job);
    // A module that writes nothing has not built a stream either; the download step would
    // otherwise end without a word.
    if (!built || job.CommandBuffer.empty()) {
        prompts.showMessage(trueType ? messages::kTrueTypeBuildFailed : messages::kDataFileBuildFailed);
        job.clear();
        return DownloadOutcome::BuildFailed;
    }

    const printer::DownloadResult result = printer::DownloadPendingJob(
        context.printer, context.module, context.memory, job, *context.status, prompts.downloadUi(), context.timing);
    if (result.end == printer::DownloadEnd::Declined) return DownloadOutcome::Declined;
    return result.sent() ? DownloadOutcome::Sent : DownloadOutcome::Failed;
}

}  // namespace

DownloadOutcome RunTrueTypeWorkflow(const DownloadContext &context, DownloadPrompts &prompts) {
    FontTypeModel fontType(context.language);
    if (!prompts.chooseFontType(fontType)) return DownloadOutcome::Cancelled;
    const auto tag = fontType.chosenTag();
    if (!tag || *tag != printer::Workflow::TrueTypeFont) return DownloadOutcome::NotAvailable;
    return RunTrueTypeFileSteps(context, prompts);
}

DownloadOutcome RunTrueTypeFileSteps(const DownloadContext &context, DownloadPrompts &prompts) {
    context.job->clear();
    context.job->WorkflowTag = printer::Workflow::TrueTypeFont;
    return loadNameAndSend(context, prompts, kTrueTypeOpenTitle, kTrueTypeFilter);
}

DownloadOutcome RunDataFileWorkflow(const DownloadContext &context, DownloadPrompts &prompts) {
    // The data-file command is one its printers must understand; the menu offers it only then.
    const printer::LanguageProfile *profile = printer::FindLanguage(context.language);
    if (!profile || !profile->dataFile) return DownloadOutcome::NotAvailable;
    context.job->clear();
    context.job->WorkflowTag = printer::Workflow::DataFile;
    return loadNameAndSend(context, prompts, kDataFileOpenTitle, kAnyFileFilter);
}

}  // namespace glyphmill
