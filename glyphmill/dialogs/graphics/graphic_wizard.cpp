/*
 * Builds one wizard run in which the rotation, size and storage pages are all constructed from the
 * same GraphicPictures. finish() checks the storage page, remakes the black-and-white picture,
 * prepares the payload and asks the module for the command stream. The stream is written to the
 * pending job only when every step succeeds.
 */
#include "glyphmill/dialogs/graphics/graphic_wizard.h"

#include "link/message_numbers.h"
#include "printer/graphic_payload.h"
#include "printer/module_front.h"
#include "printer/object_names.h"

namespace glyphmill {

std::vector<std::u16string> GraphicFormatsOf(const DownloadContext &context) {
    // Without a loaded module there are no formats, and a module with no list also gives an empty
    // one.
    if (!context.module) return {};
    return printer::ModuleFront(*context.module).graphicFormats().value_or(std::vector<std::u16string>{});
}

GraphicWizard::GraphicWizard(const GraphicContext &context, images::PixelImage source, std::u16string defaultName)
    : context_(context),
      pictures_{std::move(source), {}, {}, {}},
      rotation_(pictures_),
      size_(pictures_),
      storage_(pictures_, GraphicFormatsOf(context.download), std::move(defaultName)) {
    // Drops any stream left in the job before the run begins.
    context_.download.job->CommandBuffer.clear();
}

FinishStep GraphicWizard::finish() {
    // A failed check returns with close false, keeping the wizard open before anything is touched.
    if (const std::optional<int> message = storage_.checkBeforeFinish()) return {false, *message, {}};
    printer::DownloadJob &job = *context_.download.job;
    // Swapping with an empty vector releases the buffer's storage, not only its contents. Clearing
    // streamReady_ means a failure below leaves no stream from an earlier Finish.
    std::vector<uint8_t>().swap(job.CommandBuffer);
    streamReady_ = false;

    storage_.binarise();
    const std::optional<std::u16string> format = storage_.format();
    if (!format) return {true, messages::kGraphicFailed, "the " + context_.download.language + " module offers no graphic format"};
    platform::Result<printer::GraphicPayload> payload =
        printer::PrepareGraphicPayload(pictures_.binarised, *format, context_.programFolder);
    if (!payload) return {true, messages::kGraphicFailed, payload.cause()};

    const std::u16string &name = storage_.name();
    // The name is checked before the module is asked; a non-empty problem text becomes the failure
    // cause.
    if (const std::string problem = printer::ObjectNameProblem(name); !problem.empty())
        return {true, messages::kGraphicBuildFailed, problem};
    if (!context_.download.module) return {true, messages::kGraphicBuildFailed, "no command language module is loaded"};
    platform::Result<printer::Command> stream =
        printer::ModuleFront(*context_.download.module).graphicStream(name, *format, context_.download.memory, *payload);
    if (!stream) return {true, messages::kGraphicBuildFailed, stream.cause()};
    // The stream is stored and marked ready only after every step has succeeded.
    job.CommandBuffer = *std::move(stream);
    job.ObjectName = name;
    streamReady_ = true;
    return {true, 0, {}};
}

}  // namespace glyphmill
