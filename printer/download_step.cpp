#include "printer/download_step.h"

#include <algorithm>
#include <thread>

#include "link/message_numbers.h"
#include "link/transactions/transactions.h"
#include "printer/free_memory.h"

namespace printing {

using platform::Outcome;
using printer_link::Memory;
using printer_link::tagPORTINFO;

LinkStatus &LinkStatus::current() {
    static LinkStatus status;
    return status;
}

DownloadJob &DownloadJob::pending() {
    static DownloadJob job;
    return job;
}

Outcome RunDownloadWorker(const tagPORTINFO &port, const kdx::LanguageModule *module,
                              Memory memory, DownloadJob &job, LinkStatus &status) {
    const std::size_t total = job.CommandBuffer.size();
    status.BytesSent = 0;
    status.BytesTotal = total;
    status.Busy = 1;
    const platform::Result<int64_t> freeBytes = QueryModuleMemory(port, module, memory);
    if (!freeBytes) {
        status.Done = 1;
        return platform::Failure{freeBytes.cause()};
    }
    if (*freeBytes < int64_t(total)) {
        status.Busy = 0;
        status.Done = 1;
        return platform::Failure{"the printer has " + std::to_string(*freeBytes) + " bytes free in " +
                                         std::string(MemoryName(memory)) + "; this download needs " + std::to_string(total)};
    }
    const Outcome sent =
        printer_link::SendTransaction(port, job.CommandBuffer.data(), total, [&status] { status.SendStarted = 1; },
                        [&status](std::size_t bytes) { status.BytesSent = bytes; });
    if (sent) {
        job.clear();
        status.Succeeded = 1;
    }
    status.Done = 1;
    return sent;
}

Outcome RunTransfer(const tagPORTINFO &port, const kdx::LanguageModule *module, Memory memory,
                        DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing) {
    status.SendStarted = 0;
    status.Done = 0;
    status.Succeeded = 0;
    status.BytesSent = 0;
    int shown = 0;
    ui.showProgress(0);
    // The job belongs to the worker until it sets Done; this thread only watches the flags.
    Outcome outcome;
    std::thread worker([&] { outcome = RunDownloadWorker(port, module, memory, job, status); });
    while (!status.Done) {
        std::this_thread::sleep_for(timing.tick);
        // Bytes written are not yet bytes delivered: 100 waits for the port's close.
        const uint64_t total = status.BytesTotal;
        const int percent = total == 0 ? 0 : int(std::min<uint64_t>(99, status.BytesSent * 100 / total));
        if (percent != shown) ui.showProgress(shown = percent);
    }
    worker.join();
    if (status.Succeeded) ui.showProgress(100);
    return outcome;
}

bool DownloadPendingJob(const tagPORTINFO &port, const kdx::LanguageModule *module, Memory memory,
                        DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing, int failureMessage) {
    if (job.CommandBuffer.empty()) return false;
    if (job.WorkflowTag == kTrueTypeFontTag && !ui.confirmDownload()) return true;
    const Outcome outcome = RunTransfer(port, module, memory, job, status, ui, timing);
    bool result = false;
    if (status.Succeeded) {
        int message = 0;
        if (job.WorkflowTag == kTrueTypeFontTag) message = messages::kTrueTypeSent;
        else if (job.WorkflowTag == kBitmapFontTag || job.WorkflowTag == kFontMakeTag)
            message = messages::kBitmapFontSent;
        else if (job.WorkflowTag == kGraphicTag) message = messages::kGraphicSent;
        else if (job.WorkflowTag == kDataFileTag) message = messages::kDataFileSent;
        if (message) ui.showMessage(message, MessageKind::Information, {});
        result = true;
    } else {
        ui.showMessage(status.Busy ? failureMessage : messages::kNotEnoughPrinterMemory, MessageKind::Error,
                       outcome.cause());
    }
    job.clear();
    return result;
}

}  // namespace printing
