// The shapes of every exchange with a printer: a port test, a query that collects the reply,
// a send-only command, the free-memory query and the download step. Each one makes its own
// factory and protocol object from a copy of the port description and releases them at its end.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "download_job.h"
#include "link/link_settings.h"
#include "link/port_info.h"
#include "link_result.h"
#include "link_status.h"
#include "link_ui.h"

namespace kdx {
class LanguageModule;
}

namespace printer_link {

constexpr std::size_t kReplyCapacity = 1024;
constexpr std::size_t kReadChunk = 1024;
constexpr int kQueryTimeout = 10;   // units of 10 ms
constexpr int kSendTimeout = 100;

// Messages of the download step.
enum DownloadMessage : int {
    kMessageBitmapFontSent = 800,
    kMessageTrueTypeSent = 801,
    kMessageGraphicSent = 802,
    kMessageDataFileSent = 803,
    kMessageDownloadFailed = 503,
    kMessageNotEnoughMemory = 504,
};

// Opens and closes the port; the cause when either failed.
LinkOutcome TestPort(const tagPORTINFO &port);

// Drains stale bytes (at most kDrainReads reads), writes the command and collects the reply.
// The printer has firstByteWait to start its reply; the reply then ends when three reads in a
// row bring nothing. A printer that never starts gives an empty reply, which is not a failure
// here: some printers answer a query with nothing. Fails when the reply passes kReplyCapacity
// bytes, or on any library exception.
constexpr int kDrainReads = 50;
LinkResult<std::string> QueryTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                                         std::chrono::milliseconds firstByteWait = LinkSettings::current().replyWait());

// Called with the count of bytes written so far, after each piece of a send.
using SendProgress = std::function<void(std::size_t sent)>;

// Writes the command in pieces and closes the port, which lets the last bytes leave it: done
// only when every byte has gone. An installed printer (kind 6) is handed to the library as
// kind 5. beforeWrite runs after the port is open and set up, just before the first piece.
constexpr std::size_t kSendPiece = 4096;
LinkOutcome SendTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                            const std::function<void()> &beforeWrite = {}, const SendProgress &progress = {});

// The free bytes of "RAM" or "FLASH", asked through the module's query.
LinkResult<int64_t> QueryModuleMemory(const tagPORTINFO &port, const kdx::LanguageModule *module,
                                      const std::string &memoryType);

// The worker of the download step: checks the free memory, then sends the job's stream,
// counting the bytes written into status.
LinkOutcome RunDownloadWorker(const tagPORTINFO &port, const kdx::LanguageModule *module,
                              const std::string &memoryType, DownloadJob &job, LinkStatus &status);

// Runs the download worker on its own thread while showing its progress: the share of the
// stream written (0 while the free memory is asked), 100 only once every byte has left.
struct TransferTiming {
    std::chrono::milliseconds tick{70};
};
LinkOutcome RunTransfer(const tagPORTINFO &port, const kdx::LanguageModule *module, const std::string &memoryType,
                        DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing = {});

// The download step: agreement for TrueType files, the transfer, the outcome message (with
// the cause of a failure as its detail), and the job emptied. True when sent or declined.
bool DownloadPendingJob(const tagPORTINFO &port, const kdx::LanguageModule *module, const std::string &memoryType,
                        DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing = {});

// The network search: the addresses the library reports, each ended by "@" in its reply;
// text after the last "@" is dropped. NetFound is set when the library reported any.
std::vector<std::string> SearchNetworkPrinters(const tagPORTINFO &port, int ipVersion, LinkStatus &status);

// Splits a search reply at its "@" marks.
std::vector<std::string> SplitAddresses(const char *reply, std::size_t capacity);

}  // namespace printer_link
