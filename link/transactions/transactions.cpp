#include "transactions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>

#include "language_module.h"
#include "link/communication/communication.h"

namespace printer_link {

LinkStatus &LinkStatus::current() {
    static LinkStatus status;
    return status;
}

DownloadJob &DownloadJob::pending() {
    static DownloadJob job;
    return job;
}

namespace {

using Clock = std::chrono::steady_clock;

void closeQuietly(CCommunicationProtocol *protocol) {
    try {
        if (protocol) protocol->Close();
    } catch (const CommunicationException &) {
    }
}

LinkFailure failureOf(const CommunicationException &error) { return LinkFailure{error.what()}; }

std::string printable(const std::string &reply) {
    std::string shown;
    for (char c : reply.substr(0, 60)) shown += (c >= 0x20 && c < 0x7F) ? c : '.';
    return shown + (reply.size() > 60 ? "..." : "");
}

}  // namespace

LinkOutcome TestPort(const tagPORTINFO &port) {
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = nullptr;
    try {
        protocol = factory.CreateFacory(port);
        protocol->Open(port);
        protocol->Close();
        return {};
    } catch (const CommunicationException &error) {
        closeQuietly(protocol);
        return failureOf(error);
    }
}

LinkResult<std::string> QueryTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                                         std::chrono::milliseconds firstByteWait) {
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = nullptr;
    try {
        protocol = factory.CreateFacory(port);
        protocol->Open(port);
        protocol->SetTimeouts(kQueryTimeout, kQueryTimeout);

        // Stale bytes from an earlier exchange would be taken for the reply. A printer that
        // never stops sending is not drained forever: the reply check below then fails it.
        std::array<unsigned char, kReadChunk> chunk{};
        std::size_t count = 0;
        for (int i = 0; i < kDrainReads; ++i) {
            protocol->Read(chunk.data(), chunk.size(), count);
            if (count == 0) break;
        }

        std::size_t written = 0;
        protocol->Write(command, length, written);
        if (written == 0) return LinkFailure{"the query could not be written to the port"};

        // A busy printer (a full FLASH to list, a slow line) may take a while to begin; once it
        // has, the reply ends at the first silence of three empty reads.
        const auto firstByteDeadline =
            Clock::now() + std::max(firstByteWait, std::chrono::milliseconds(3 * 10 * kQueryTimeout));
        std::string reply;
        for (int empty = 0; empty < 3;) {
            chunk.fill(0);
            protocol->Read(chunk.data(), chunk.size(), count);
            if (count == 0) {
                if (reply.empty()) {
                    if (Clock::now() >= firstByteDeadline) break;
                } else {
                    ++empty;
                }
                continue;
            }
            empty = 0;
            if (reply.size() + count > kReplyCapacity)
                return LinkFailure{"the printer's reply is longer than " + std::to_string(kReplyCapacity) +
                                   " bytes; it may keep sending, or speak another command language"};
            reply.append(reinterpret_cast<const char *>(chunk.data()), count);
        }
        protocol->Close();
        return reply;
    } catch (const CommunicationException &error) {
        closeQuietly(protocol);
        return failureOf(error);
    }
}

LinkOutcome SendTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                            const std::function<void()> &beforeWrite, const SendProgress &progress) {
    tagPORTINFO sendPort = port;
    if (sendPort.PortType == kSpoolerPrinter) sendPort.PortType = kSpoolerSendOnly;
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = nullptr;
    try {
        protocol = factory.CreateFacory(sendPort);
        protocol->Open(sendPort);
        protocol->SetTimeouts(kSendTimeout, kSendTimeout);
        if (beforeWrite) beforeWrite();
        std::size_t sent = 0;
        while (sent < length) {
            const std::size_t piece = std::min(kSendPiece, length - sent);
            std::size_t written = 0;
            protocol->Write(command + sent, piece, written);
            if (written != piece)
                return LinkFailure{"the port took " + std::to_string(sent + written) + " of " +
                                   std::to_string(length) + " bytes"};
            sent += piece;
            if (progress) progress(sent);
        }
        // Closing waits until the port has let every byte go, and fails when it could not.
        protocol->Close();
        return {};
    } catch (const CommunicationException &error) {
        closeQuietly(protocol);
        return failureOf(error);
    }
}

LinkResult<int64_t> QueryModuleMemory(const tagPORTINFO &port, const kdx::LanguageModule *module,
                                      const std::string &memoryType) {
    if (memoryType != "RAM" && memoryType != "FLASH")
        return LinkFailure{"the memory type is RAM or FLASH, not '" + memoryType + "'"};
    if (!module) return LinkFailure{"no language module is loaded"};
    auto command = module->procedure<GetModuleMemCmdFn>("GetModuleMemCmd");
    auto parse = module->procedure<GetModuleMemLenFn>("GetModuleMemLen");
    if (!command || !parse)
        return LinkFailure{"the " + module->name() + " module has no free-memory query"};
    const uint8_t selector = memoryType == "RAM" ? 0 : 1;
    std::vector<uint8_t> buffer(KDX_COMMAND_CAPACITY, 0);
    int32_t length = 0;
    if (!command(selector, buffer.data(), &length) || length < 0)
        return LinkFailure{"the " + module->name() + " module refused the free-memory query of " + memoryType};
    const std::chrono::milliseconds wait = LinkSettings::current().replyWait();
    LinkResult<std::string> reply = QueryTransaction(port, buffer.data(), std::size_t(length), wait);
    if (!reply) return LinkFailure{reply.cause()};
    if (reply->empty())
        return LinkFailure{"the printer did not answer the free-memory query within " + std::to_string(wait.count()) +
                           " ms"};
    int64_t freeBytes = 0;
    if (!parse(selector, reply->c_str(), &freeBytes))
        return LinkFailure{"the printer's answer to the free-memory query is not one the " + module->name() +
                           " module understands: \"" + printable(*reply) + "\""};
    return freeBytes;
}

LinkOutcome RunDownloadWorker(const tagPORTINFO &port, const kdx::LanguageModule *module,
                              const std::string &memoryType, DownloadJob &job, LinkStatus &status) {
    const std::size_t total = job.CommandBuffer.size();
    status.BytesSent = 0;
    status.BytesTotal = total;
    status.Busy = 1;
    const LinkResult<int64_t> freeBytes = QueryModuleMemory(port, module, memoryType);
    if (!freeBytes) {
        status.Done = 1;
        return LinkFailure{freeBytes.cause()};
    }
    if (*freeBytes < int64_t(total)) {
        status.Busy = 0;
        status.Done = 1;
        return LinkFailure{"the printer has " + std::to_string(*freeBytes) + " bytes free in " + memoryType +
                           "; this download needs " + std::to_string(total)};
    }
    const LinkOutcome sent =
        SendTransaction(port, job.CommandBuffer.data(), total, [&status] { status.SendStarted = 1; },
                        [&status](std::size_t bytes) { status.BytesSent = bytes; });
    if (sent) {
        job.clear();
        status.Succeeded = 1;
    }
    status.Done = 1;
    return sent;
}

LinkOutcome RunTransfer(const tagPORTINFO &port, const kdx::LanguageModule *module, const std::string &memoryType,
                        DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing) {
    status.SendStarted = 0;
    status.Done = 0;
    status.Succeeded = 0;
    status.BytesSent = 0;
    int shown = 0;
    ui.showProgress(0);
    // The job belongs to the worker until it sets Done; this thread only watches the flags.
    LinkOutcome outcome;
    std::thread worker([&] { outcome = RunDownloadWorker(port, module, memoryType, job, status); });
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

bool DownloadPendingJob(const tagPORTINFO &port, const kdx::LanguageModule *module, const std::string &memoryType,
                        DownloadJob &job, LinkStatus &status, LinkUi &ui, TransferTiming timing) {
    if (job.CommandBuffer.empty()) return false;
    if (job.WorkflowTag == "True Type Font" && !ui.confirmDownload()) return true;
    const LinkOutcome outcome = RunTransfer(port, module, memoryType, job, status, ui, timing);
    bool result = false;
    if (status.Succeeded) {
        int message = 0;
        if (job.WorkflowTag == "True Type Font") message = kMessageTrueTypeSent;
        else if (job.WorkflowTag == "Bitmap Font" || job.WorkflowTag == "DotMatrixFontMake")
            message = kMessageBitmapFontSent;
        else if (job.WorkflowTag == "Graphic") message = kMessageGraphicSent;
        else if (job.WorkflowTag == "Data File") message = kMessageDataFileSent;
        if (message) ui.showMessage(message, MessageKind::Information, {});
        result = true;
    } else {
        ui.showMessage(status.Busy ? kMessageDownloadFailed : kMessageNotEnoughMemory, MessageKind::Error,
                       outcome.cause());
    }
    job.clear();
    return result;
}

std::vector<std::string> SplitAddresses(const char *reply, std::size_t capacity) {
    std::vector<std::string> addresses;
    const std::string text(reply, strnlen(reply, capacity));
    std::size_t start = 0;
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', start)) {
        addresses.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return addresses;
}

std::vector<std::string> SearchNetworkPrinters(const tagPORTINFO &port, int ipVersion, LinkStatus &status) {
    tagPORTINFO searchPort = port;
    searchPort.PortType = kNetworkPrinter;
    std::vector<std::string> addresses;
    try {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(searchPort);
        std::array<char, 1024> buffer{};
        const int found = protocol->GetPrinterIP(buffer.data(), buffer.size(), ipVersion);
        if (found == 0) {
            status.NetFound = 0;
        } else {
            addresses = SplitAddresses(buffer.data(), buffer.size());
            status.NetFound = 1;
        }
    } catch (const CommunicationException &) {
        status.NetFound = 0;
    }
    status.Done = 1;
    return addresses;
}

}  // namespace printer_link
