/*
 * Runs the plain exchanges with a printer. Each exchange makes a factory and a protocol object
 * from the port description, opens, works and closes. Any CommunicationException is turned into a
 * platform::Failure after a close that swallows its own errors. A query drains old input, writes,
 * and reads until silence or a limit. A send writes 1024-byte pieces under a hold-off limit. The
 * network search fills a SearchStatus and always sets Done last.
 */
#include "link/transactions/transactions.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "link/communication/communication.h"

namespace printer_link {

namespace {

using Clock = std::chrono::steady_clock;

// Cleanup after an error: a second exception from Close is swallowed so that the first error is
// the one reported.
void closeQuietly(CCommunicationProtocol *protocol) {
    try {
        if (protocol) protocol->Close();
    } catch (const CommunicationException &) {
    }
}

platform::Failure failureOf(const CommunicationException &error) { return platform::Failure{error.what()}; }

}  // namespace

platform::Outcome TestPort(const tagPORTINFO &port) {
    CCommunicationFactory factory;
    // Declared outside the try so the catch can still close whatever was opened.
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

platform::Result<std::string> QueryTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                                               std::chrono::milliseconds firstByteWait,
                                               std::chrono::milliseconds longestReply) {
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = nullptr;
    try {
        protocol = factory.CreateFacory(port);
        protocol->Open(port);
        // 10 units of 10 ms, so each read below waits at most about 100 ms.
        protocol->SetTimeouts(kQueryTimeout, kQueryTimeout);

        // Stale bytes from an earlier exchange would be taken for the reply. A printer that
        // never stops sending is not drained forever: the reply check below then fails it.
        std::vector<unsigned char> chunk(kReadChunk);
        std::size_t count = 0;
        // At most 50 reads of up to 64 KiB each; the first empty read ends the drain.
        for (int i = 0; i < kDrainReads; ++i) {
            protocol->Read(chunk.data(), chunk.size(), count);
            if (count == 0) break;
        }

        std::size_t written = 0;
        protocol->Write(command, length, written);
        if (written == 0) return platform::Failure{"the query could not be written to the port"};

        // A busy printer (a full FLASH to list, a slow line) may take a while to begin; once it
        // has, the reply ends at the first silence of three empty reads.
        const auto firstByteDeadline =
            Clock::now() + std::max(firstByteWait, std::chrono::milliseconds(3 * 10 * kQueryTimeout));
        std::string reply;
        Clock::time_point replyDeadline{};
        // Empty reads are counted only after the reply has begun. Before that, only
        // firstByteDeadline ends the loop, with an empty reply.
        for (int empty = 0; empty < 3;) {
            // replyDeadline holds a value only once reply is non-empty, which this check requires.
            if (!reply.empty() && Clock::now() > replyDeadline)
                return platform::Failure{"the printer's reply still went on " + std::to_string(longestReply.count()) +
                                         " ms after it began (" + std::to_string(reply.size()) +
                                         " bytes); it may keep sending, or speak another command language"};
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
            // Set once, by the first chunk that brings data.
            if (reply.empty()) replyDeadline = Clock::now() + longestReply;
            // Checked before appending, so the reply never grows past kReplyCapacity.
            if (reply.size() + count > kReplyCapacity)
                return platform::Failure{"the printer's reply is longer than " + std::to_string(kReplyCapacity) +
                                         " bytes (1 MiB); it may keep sending, or speak another command language"};
            reply.append(reinterpret_cast<const char *>(chunk.data()), count);
        }
        protocol->Close();
        return reply;
    } catch (const CommunicationException &error) {
        closeQuietly(protocol);
        return failureOf(error);
    }
}

platform::Outcome SendTransaction(const PrinterPort &printer, const uint8_t *command, std::size_t length,
                                  const std::function<void()> &beforeWrite, const SendProgress &progress) {
    tagPORTINFO sendPort = printer.port;
    if (sendPort.PortType == kSpoolerPrinter) sendPort.PortType = kSpoolerSendOnly;
    // Kept within 1000 to 600000 ms, then rounded up to 10 ms units: 30000 ms gives 3000, and 1005
    // ms gives 101.
    const auto holdOff = std::clamp(printer.holdOff, kShortestHoldOff, kLongestHoldOff);
    const int holdOffUnits = int((holdOff.count() + 9) / 10);
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = nullptr;
    std::size_t sent = 0;
    // The whole command's count, where the library can only tell of the piece it was given.
    const auto ofTheWhole = [&](const CommunicationException &error) {
        return platform::Failure{std::string(error.what()) + "; " + std::to_string(sent) + " of " +
                                 std::to_string(length) + " bytes were sent"};
    };
    try {
        protocol = factory.CreateFacory(sendPort);
        protocol->Open(sendPort);
        // The second value is the hold-off in 10 ms units; the first value is the same
        // kSendTimeout that the error path sets.
        protocol->SetTimeouts(kSendTimeout, holdOffUnits);
        if (beforeWrite) beforeWrite();
        while (sent < length) {
            // Pieces of 1024 bytes, with the last piece shorter: 2500 bytes go as 1024, 1024 and
            // 452.
            const std::size_t piece = std::min(kSendPiece, length - sent);
            std::size_t written = 0;
            try {
                protocol->Write(command + sent, piece, written);
            } catch (const CommunicationException &error) {
                // Counts the bytes of the failed piece that did get out, so the message gives the
                // true total.
                sent += written;
                // The printer has had its hold-off: the close does not wait for it once more.
                protocol->SetTimeouts(kSendTimeout, 0);
                closeQuietly(protocol);
                return ofTheWhole(error);
            }
            // A short write with no exception also fails, and the count includes its partial
            // piece.
            if (written != piece)
                return platform::Failure{"the port took " + std::to_string(sent + written) + " of " +
                                         std::to_string(length) + " bytes"};
            // sent advances only by whole pieces, so progress reports byte counts that the port
            // fully took.
            sent += piece;
            if (progress) progress(sent);
        }
        // Closing waits until the port has let every byte go (the printer holding off for at
        // most the same limit), and fails when it could not.
        protocol->Close();
        return {};
    } catch (const CommunicationException &error) {
        closeQuietly(protocol);
        return failureOf(error);
    }
}

platform::Outcome SendTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                                  const std::function<void()> &beforeWrite, const SendProgress &progress) {
    // PrinterPort{port} keeps the default replyWait and holdOff.
    return SendTransaction(PrinterPort{port}, command, length, beforeWrite, progress);
}

std::vector<std::string> SplitAddresses(const char *reply, std::size_t capacity) {
    std::vector<std::string> addresses;
    // strnlen stops at capacity when the buffer holds no NUL.
    const std::string text(reply, strnlen(reply, capacity));
    std::size_t start = 0;
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', start)) {
        addresses.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return addresses;
}

std::vector<std::string> SearchNetworkPrinters(const tagPORTINFO &port, int ipVersion, SearchStatus &status) {
    tagPORTINFO searchPort = port;
    // Whatever kind the description held, the search goes through the network kind.
    searchPort.PortType = kNetworkPrinter;
    std::vector<std::string> addresses;
    try {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(searchPort);
        std::array<char, 1024> buffer{};
        const int found = protocol->GetPrinterIP(buffer.data(), buffer.size(), ipVersion);
        // A zero from GetPrinterIP means no addresses; the buffer is not split then.
        if (found == 0) {
            status.NetFound = 0;
        } else {
            addresses = SplitAddresses(buffer.data(), buffer.size());
            status.NetFound = 1;
        }
    } catch (const CommunicationException &) {
        status.NetFound = 0;
    }
    // Both flags use sequentially consistent atomic stores, so a poller that sees Done set also
    // sees this call's NetFound.
    status.Done = 1;
    return addresses;
}

}  // namespace printer_link
