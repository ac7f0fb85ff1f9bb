// The load of a printer monitor: status queries to many printers on loopback ports, each
// printer asked so many times a second, each query on a connection of its own (connect, send,
// half-close, read the reply to its end), all from one thread with non-blocking sockets.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct PollFigures {
    long asked = 0;
    long answered = 0;   // replies of the expected length
    long failed = 0;     // refused, cut short, or no reply within a second
    double p50Ms = 0, p99Ms = 0, maxMs = 0;  // from connect to the reply's end
};

PollFigures PollStatus(const std::vector<uint16_t> &ports, const std::string &query, size_t replyBytes,
                       double perPrinterPerSecond, std::chrono::seconds duration);

}  // namespace bench
