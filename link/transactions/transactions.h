// The plain exchanges with a printer: a port test, a query that collects the reply, a send-only
// command, and the network search. Each one makes its own factory and protocol object from a
// copy of the port description and releases them at its end.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/port_info.h"
#include "link/printer_port.h"
#include "platform/result.h"
#include "link/transactions/search_status.h"

namespace printer_link {

// A printer that holds hundreds of objects lists them in tens of kilobytes; a reply of more
// than 1 MiB is a printer that keeps sending (or speaks another language).
constexpr std::size_t kReplyCapacity = std::size_t(1) << 20;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kQueryTimeout = 10;   // units of 10 ms
constexpr int kSendTimeout = 100;

// Opens and closes the port; the cause when either failed.
platform::Outcome TestPort(const tagPORTINFO &port);

// Drains stale bytes (at most kDrainReads reads), writes the command and collects the reply.
// The printer has firstByteWait to start its reply; the reply then ends when three reads in a
// row bring nothing. A printer that never starts gives an empty reply, which is not a failure
// here: some printers answer a query with nothing. Fails when the reply passes kReplyCapacity
// bytes or still goes on longestReply after its first byte (a printer that keeps sending on a
// slow line would otherwise take many minutes to pass the capacity; 120 s carry some 100 KiB
// even at 9600 bits per second), or on any library exception.
constexpr int kDrainReads = 50;
constexpr std::chrono::milliseconds kLongestReply{120000};
platform::Result<std::string> QueryTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                                               std::chrono::milliseconds firstByteWait,
                                               std::chrono::milliseconds longestReply = kLongestReply);

// Called with the count of bytes written so far, after each piece of a send.
using SendProgress = std::function<void(std::size_t sent)>;

// Writes the command in pieces, reporting progress after each, and closes the port, which
// lets the last bytes leave it: done only when every byte has gone. An installed printer
// (kind 6) is handed to the library as kind 5. beforeWrite runs after the port is open and set
// up, just before the first piece. The printer may take no data for up to printer.holdOff at a
// time (kept within kShortestHoldOff and kLongestHoldOff), as printers do while they write
// their FLASH; when it holds off longer, the cause says how many bytes of the whole command
// were sent.
constexpr std::size_t kSendPiece = 1024;
platform::Outcome SendTransaction(const PrinterPort &printer, const uint8_t *command, std::size_t length,
                                  const std::function<void()> &beforeWrite = {}, const SendProgress &progress = {});
// The same with the default hold-off limit.
platform::Outcome SendTransaction(const tagPORTINFO &port, const uint8_t *command, std::size_t length,
                                  const std::function<void()> &beforeWrite = {}, const SendProgress &progress = {});

// The network search: the addresses the library reports, each ended by "@" in its reply;
// text after the last "@" is dropped. NetFound is set when the library reported any; Done
// is set last, on every path.
std::vector<std::string> SearchNetworkPrinters(const tagPORTINFO &port, int ipVersion, SearchStatus &status);

// Splits a search reply at its "@" marks.
std::vector<std::string> SplitAddresses(const char *reply, std::size_t capacity);

}  // namespace printer_link
