// The download step's status flags: the worker sets them and the transfer's progress follows
// them. Each flag is written by one thread and read by another, so each is an atomic; the
// worker sets Done last. The outcome of a download is the step's return value, not a flag.
#pragma once

#include <atomic>
#include <cstdint>

namespace printer {

struct LinkStatus {
    std::atomic<uint8_t> Busy{0};         // the download worker has started
    std::atomic<uint8_t> SendStarted{0};  // the command stream is being written
    std::atomic<uint8_t> Done{0};         // the worker finished, on every path
    std::atomic<uint8_t> Succeeded{0};    // the whole stream was sent
    std::atomic<uint64_t> BytesSent{0};   // bytes of the stream written so far
    std::atomic<uint64_t> BytesTotal{0};  // bytes of the stream
    // Streams sent in full so far: a window that lists the printer's files lists them again
    // when a command it ran changed this.
    std::atomic<uint64_t> StreamsSent{0};
};

}  // namespace printer
