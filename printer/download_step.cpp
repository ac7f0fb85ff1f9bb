/*
 * Runs a pending download: a worker thread checks the printer's free memory, sends the command
 * stream and then polls the printer's file list until the object appears, while the calling thread
 * turns the shared LinkStatus counters into progress. DownloadPendingJob is the entry point: it
 * refuses an empty job, asks for agreement only for TrueType fonts, runs RunTransfer, shows the
 * message for the outcome and clears the job. RunDownloadWorker sets Done last on every path and
 * empties the job only after a complete send.
 */
#include "printer/download_step.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "link/message_numbers.h"
#include "link/transactions/transactions.h"
#include "platform/ascii_case.h"
#include "platform/text_codec.h"
#include "printer/free_memory.h"
#include "printer/printer_resources.h"
#include "modules/common/wide_text.h"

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
    // BytesTotal is stored before Busy; with the default sequentially consistent atomics, a reader
    // that sees Busy set also sees the stream's size.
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
        // Emptied only after every byte went out, which is why the confirmation works from copies
        // taken before the worker starts.
        job.clear();
        status.Succeeded = 1;
        ++status.StreamsSent;
        result = {DownloadEnd::Sent, {}};
    }
    status.Done = 1;
    return result;
}

namespace {

// The name a record lists without the extension the language adds ("LOGO.GRF" is "LOGO").
std::u16string listedStem(const FileRecord &record) {
    const std::u16string name(kdx::FieldOf(record.name));
    // The last dot is taken, so "A.B.GRF" lists as "A.B", and a name without a dot is kept whole.
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

}  // namespace

DownloadResult ConfirmDownload(const PrinterPort &printer, const kdx::LanguageModule *module, Memory memory,
                               const std::u16string &objectName, std::size_t streamBytes) {
    const std::string name = platform::ToUtf8(objectName);
    if (objectName.empty())
        return {DownloadEnd::SentUnconfirmed, "the file does not say which name the printer keeps it under"};
    // Spooled ports wait kSpooledStoringWait for the object to appear, all others kStoringWait.
    const bool spooled = printer.port.PortType == printer_link::kSpoolerPrinter ||
                         printer.port.PortType == printer_link::kSpoolerSendOnly;
    const auto deadline = std::chrono::steady_clock::now() + (spooled ? kSpooledStoringWait : kStoringWait);
    std::chrono::milliseconds pause{100};
    for (;;) {
        const FileListing listing = ListPrinterFiles(printer, module, memory);
        if (!listing.ok)
            return {DownloadEnd::SentUnconfirmed, "the printer's list of files cannot be read: " + listing.failure};
        const auto found = std::find_if(listing.records.begin(), listing.records.end(), [&](const FileRecord &record) {
            // Names are compared without the extension and with ASCII case folded, so an object
            // name "logo" matches a listed "LOGO.GRF".
            return platform::LowerAscii(platform::ToUtf8(listedStem(record))) == platform::LowerAscii(name);
        });
        if (found != listing.records.end()) {
            const std::u16string size(kdx::FieldOf(found->size));
            // A missing size counts as present; a listed size of zero or less means the printer
            // kept the name without the data, so the download fails.
            if (size.empty() || kdx::NumberOf(size) > 0) return {DownloadEnd::Sent, {}};
            return {DownloadEnd::Failed, "the printer lists " + platform::ToUtf8(std::u16string(kdx::FieldOf(found->name))) +
                                             " with " + platform::ToUtf8(size) + " bytes after a download of " +
                                             std::to_string(streamBytes)};
        }
        // A full listing may have cut the object off, so its absence is not taken as a failure.
        if (listing.full)
            return {DownloadEnd::SentUnconfirmed, "the printer holds more files than one list shows, and " + name +
                                                      " is not among those it showed"};
        // Gives up before a pause that would reach the deadline, rather than sleeping past it.
        if (std::chrono::steady_clock::now() + pause >= deadline)
            return {DownloadEnd::Failed, "the printer does not list " + name + " after the download"};
        std::this_thread::sleep_for(pause);
        // The pause doubles from 100 ms up to at most 1 s: 100, 200, 400, 800, 1000, 1000 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(1000));
    }
}

DownloadResult RunTransfer(const PrinterPort &printer, const kdx::LanguageModule *module, Memory memory,
                           DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing) {
    status.SendStarted = 0;
    status.Done = 0;
    status.Succeeded = 0;
    status.BytesSent = 0;
    int shown = 0;
    ui.showProgress(0);
    // The worker empties the job once every byte is out; the confirmation needs what it was.
    const std::size_t streamBytes = job.CommandBuffer.size();
    const std::u16string objectName = job.ObjectName;
    // The job belongs to the worker until it finishes; this thread only watches the flags, so
    // a window stays painted while the printer is asked whether it holds the object.
    DownloadResult result;
    // Atomic because the loop below reads it while the worker writes it; result itself is read
    // only after join.
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = RunDownloadWorker(printer, module, memory, job, status);
        if (result.sent()) result = ConfirmDownload(printer, module, memory, objectName, streamBytes);
        finished = true;
    });
    while (!finished) {
        std::this_thread::sleep_for(timing.tick);
        // Bytes written are not yet bytes delivered: 100 waits for the port's close.
        const uint64_t total = status.BytesTotal;
        // Capped at 99 so the bar reaches 100 only after the confirmation: 750 of 1000 bytes shows
        // 75.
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
    // Checked first, so an unconfirmed send shows only its own information message with the cause.
    if (result.end == DownloadEnd::SentUnconfirmed) {
        ui.showMessage(messages::kSentUnconfirmed, MessageKind::Information, result.cause);
    } else if (result.sent()) {
        int message = 0;
        if (job.WorkflowTag == Workflow::TrueTypeFont) message = messages::kTrueTypeSent;
        else if (job.WorkflowTag == Workflow::BitmapFont || job.WorkflowTag == Workflow::FontMake)
            message = messages::kBitmapFontSent;
        else if (job.WorkflowTag == Workflow::Graphic) message = messages::kGraphicSent;
        else if (job.WorkflowTag == Workflow::DataFile) message = messages::kDataFileSent;
        if (message) ui.showMessage(message, MessageKind::Information, {});
    } else {
        // Lack of printer memory has its own message; every other failure uses the caller's
        // failureMessage.
        ui.showMessage(result.end == DownloadEnd::NotEnoughMemory ? messages::kNotEnoughPrinterMemory : failureMessage,
                       MessageKind::Error, result.cause);
    }
    // Cleared on every outcome that gets this far, sent or failed; only an empty or declined job
    // returns earlier with its buffers kept.
    job.clear();
    return result;
}

}  // namespace printer
