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
    Sent,             // every byte has left the port, and the printer lists the object
    SentUnconfirmed,  // every byte has left the port; the printer's listing cannot tell more
    Declined,         // the user declined the agreement; nothing was sent
    NothingToSend,    // the job holds no stream
    NotEnoughMemory,  // the printer's free memory is smaller than the stream
    Failed,           // asking or writing the printer failed
};

struct DownloadResult {
    DownloadEnd end = DownloadEnd::Failed;
    std::string cause;  // why it was not sent, empty when it was

    bool sent() const { return end == DownloadEnd::Sent || end == DownloadEnd::SentUnconfirmed; }
    // Nothing went wrong: sent, or declined by the user.
    explicit operator bool() const { return sent() || end == DownloadEnd::Declined; }
};

// The worker of the download step: checks the free memory, then sends the job's stream,
// counting the bytes written into status. Sent, NotEnoughMemory or Failed.
DownloadResult RunDownloadWorker(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                 printer_link::Memory memory, DownloadJob &job, LinkStatus &status);

// Runs the download worker and then the printer's confirmation (ConfirmDownload) on their own
// thread while showing progress: the share of the stream written (0 while the free memory is
// asked, 99 while the printer is asked whether it holds the object), 100 only once every byte
// has left.
struct TransferTiming {
    std::chrono::milliseconds tick{70};
};

// How long a printer may take to list what it was sent: it stores an object once the whole
// stream is in (writing FLASH takes a moment), and a spooler hands the job on when it likes.
inline constexpr std::chrono::milliseconds kStoringWait{3000};
inline constexpr std::chrono::milliseconds kSpooledStoringWait{30000};
DownloadResult RunTransfer(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                           printer_link::Memory memory, DownloadJob &job, LinkStatus &status, LinkUi &ui,
                           TransferTiming timing = {});

// Whether the printer holds what a download sent: its listing of the memory has the job's
// object (by its name, case aside, the extension the language adds aside; a size it reports
// must be more than 0), asked again until it does or kStoringWait (kSpooledStoringWait
// through a spooler) has passed. Sent when it does; Failed, with the cause, when complete
// listings still lack it then; SentUnconfirmed, with why, when the job names no object, the
// listing fails or holds as many records as one listing can.
DownloadResult ConfirmDownload(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                               printer_link::Memory memory, const std::u16string &objectName,
                               std::size_t streamBytes);

// The download step: agreement for TrueType files, the transfer, the printer's confirmation,
// the outcome message (with the cause of a failure as its detail), and the job emptied. A
// failure while the printer was asked or written to, or a printer that does not list what it
// was sent, shows failureMessage (503; the bitmap-font generation says 502), too little free
// memory 504; a download the printer cannot confirm says 805 with why.
DownloadResult DownloadPendingJob(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                  printer_link::Memory memory, DownloadJob &job, LinkStatus &status, LinkUi &ui,
                                  TransferTiming timing = {}, int failureMessage = messages::kDownloadFailed);

}  // namespace printer
