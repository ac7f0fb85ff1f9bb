// The download step: a workflow fills the process's pending job with a command stream and
// hands it here. The step asks the agreement for TrueType files, runs the worker that checks
// the printer's free memory and sends the stream while a progress view follows the bytes,
// shows the outcome and empties the job.
#pragma once

#include <chrono>

#include "link/message_numbers.h"
#include "link/memory.h"
#include "link/port_info.h"
#include "platform/result.h"
#include "printer/download_job.h"
#include "printer/link_status.h"
#include "printer/link_ui.h"

namespace kdx {
class LanguageModule;
}

namespace printing {

// The worker of the download step: checks the free memory, then sends the job's stream,
// counting the bytes written into status.
platform::Outcome RunDownloadWorker(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                                            printer_link::Memory memory, DownloadJob &job, LinkStatus &status);

// Runs the download worker on its own thread while showing its progress: the share of the
// stream written (0 while the free memory is asked), 100 only once every byte has left.
struct TransferTiming {
    std::chrono::milliseconds tick{70};
};
platform::Outcome RunTransfer(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                                      printer_link::Memory memory, DownloadJob &job, LinkStatus &status, LinkUi &ui,
                                      TransferTiming timing = {});

// The download step: agreement for TrueType files, the transfer, the outcome message (with
// the cause of a failure as its detail), and the job emptied. True when sent or declined. A
// failure while the printer was asked or written to shows failureMessage (503; the bitmap-font
// generation says 502), too little free memory 504.
bool DownloadPendingJob(const printer_link::tagPORTINFO &port, const kdx::LanguageModule *module,
                        printer_link::Memory memory, DownloadJob &job, LinkStatus &status, LinkUi &ui,
                        TransferTiming timing = {}, int failureMessage = messages::kDownloadFailed);

}  // namespace printing
