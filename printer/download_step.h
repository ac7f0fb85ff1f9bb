// The download step: a workflow fills a pending job with a command stream and hands it here.
// The step asks the agreement for TrueType files, runs the worker that checks the printer's
// free memory and sends the stream while a progress view follows the bytes, shows the outcome
// and empties the job. How the download ended is its return value.
#pragma once

#include <chrono>
#include <string>

#include "link/memory.h"
#include "link/message_numbers.h"
#include "link/printer_port.h"
#include "printer/download_job.h"
#include "printer/download_status.h"
#include "printer/download_ui.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

enum class DownloadEnd {
    Sent,             // every byte has left the port
    Declined,         // the user declined the agreement; nothing was sent
    NothingToSend,    // the job holds no stream
    NotEnoughMemory,  // the printer's free memory is smaller than the stream
    Failed,           // asking or writing the printer failed
};

struct DownloadResult {
    DownloadEnd end = DownloadEnd::Failed;
    std::string cause;  // why it was not sent, empty when it was

    bool sent() const { return end == DownloadEnd::Sent; }
    // Nothing went wrong: sent, or declined by the user.
    explicit operator bool() const { return end == DownloadEnd::Sent || end == DownloadEnd::Declined; }
};

// The worker of the download step: checks the free memory, then sends the job's stream,
// counting the bytes written into status. Sent, NotEnoughMemory or Failed.
DownloadResult RunDownloadWorker(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                 printer_link::Memory memory, DownloadJob &job, LinkStatus &status);

// Runs the download worker on its own thread while showing its progress: the share of the
// stream written (0 while the free memory is asked), 100 only once every byte has left.
struct TransferTiming {
    std::chrono::milliseconds tick{70};
};
DownloadResult RunTransfer(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                           printer_link::Memory memory, DownloadJob &job, LinkStatus &status, LinkUi &ui,
                           TransferTiming timing = {});

// The download step: agreement for TrueType files, the transfer, the outcome message (with
// the cause of a failure as its detail), and the job emptied. A failure while the printer was
// asked or written to shows failureMessage (503; the bitmap-font generation says 502), too
// little free memory 504.
DownloadResult DownloadPendingJob(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                  printer_link::Memory memory, DownloadJob &job, LinkStatus &status, LinkUi &ui,
                                  TransferTiming timing = {}, int failureMessage = messages::kDownloadFailed);

}  // namespace printer
