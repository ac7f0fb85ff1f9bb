#include "printer/download_step.h"

#include <algorithm>
#include <thread>

#include "link/message_numbers.h"
#include "link/transactions/transactions.h"
#include "printer/free_memory.h"

namespace printer {

std::string_view WorkflowName(Workflow workflow) {
    switch (workflow) {
        case Workflow::TrueTypeFont: return "True Type Font";
        case Workflow::BitmapFont: return "Bitmap Font";
        case Workflow::FontMake: return "DotMatrixFontMake";
        case Workflow::Graphic: return "Graphic";
        case Workflow::DataFile: return "Data File";
        case Workflow::None: break;
    }
    return {};
}

using printer_link::Memory;
using printer_link::PrinterPort;

DownloadResult RunDownloadWorker(const PrinterPort &printer, const kdx::LanguageModule *module, Memory memory,
                                 DownloadJob &job, LinkStatus &status) {
    const std::size_t total = job.CommandBuffer.size();
    status.BytesSent = 0;
    status.BytesTotal = total;
    status.Busy = 1;
    DownloadResult result;
    if (const platform::Result<int64_t> freeBytes = QueryModuleMemory(printer, module, memory); !freeBytes) {
        result = {DownloadEnd::Failed, freeBytes.cause()};
    } else if (*freeBytes < int64_t(total)) {
        result = {DownloadEnd::NotEnoughMemory, "the printer has " + std::to_string(*freeBytes) + " bytes free in " +
                                                    std::string(MemoryName(memory)) + "; this download needs " +
                                                    std::to_string(total)};
    } else if (const platform::Outcome sent = printer_link::SendTransaction(
                   printer, job.CommandBuffer.data(), total, [&status] { status.SendStarted = 1; },
                   [&status](std::size_t bytes) { status.BytesSent = bytes; });
               !sent) {
        result = {DownloadEnd::Failed, sent.cause()};
    } else {
        job.clear();
        status.Succeeded = 1;
        result = {DownloadEnd::Sent, {}};
    }
    status.Done = 1;
    return result;
}

DownloadResult RunTransfer(const PrinterPort &printer, const kdx::LanguageModule *module, Memory memory,
                           DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing) {
    status.SendStarted = 0;
    status.Done = 0;
    status.Succeeded = 0;
    status.BytesSent = 0;
    int shown = 0;
    ui.showProgress(0);
    // The job belongs to the worker until it sets Done; this thread only watches the flags.
    DownloadResult result;
    std::thread worker([&] { result = RunDownloadWorker(printer, module, memory, job, status); });
    while (!status.Done) {
        std::this_thread::sleep_for(timing.tick);
        // Bytes written are not yet bytes delivered: 100 waits for the port's close.
        const uint64_t total = status.BytesTotal;
        const int percent = total == 0 ? 0 : int(std::min<uint64_t>(99, status.BytesSent * 100 / total));
        if (percent != shown) ui.showProgress(shown = percent);
    }
    worker.join();
    if (result.sent()) ui.showProgress(100);
    return result;
}

DownloadResult DownloadPendingJob(const PrinterPort &printer, const kdx::LanguageModule *module, Memory memory,
                                  DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing,
                                  int failureMessage) {
    if (job.CommandBuffer.empty()) return {DownloadEnd::NothingToSend, "there is nothing to send"};
    if (job.WorkflowTag == Workflow::TrueTypeFont && !ui.confirmDownload()) return {DownloadEnd::Declined, {}};
    const DownloadResult result = RunTransfer(printer, module, memory, job, status, ui, timing);
    if (result.sent()) {
        int message = 0;
        if (job.WorkflowTag == Workflow::TrueTypeFont) message = messages::kTrueTypeSent;
        else if (job.WorkflowTag == Workflow::BitmapFont || job.WorkflowTag == Workflow::FontMake)
            message = messages::kBitmapFontSent;
        else if (job.WorkflowTag == Workflow::Graphic) message = messages::kGraphicSent;
        else if (job.WorkflowTag == Workflow::DataFile) message = messages::kDataFileSent;
        if (message) ui.showMessage(message, MessageKind::Information, {});
    } else {
        ui.showMessage(result.end == DownloadEnd::NotEnoughMemory ? messages::kNotEnoughPrinterMemory : failureMessage,
                       MessageKind::Error, result.cause);
    }
    job.clear();
    return result;
}

}  // namespace printer
