// Serves one client stream, a TCP connection or the pseudo-terminal, as the serving loop
// reports it ready: reads what arrives, hands it to the language command by command, writes
// the replies, and plays the fault the printer is set to.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "tools/printer-emulator/language.h"
#include "tools/printer-emulator/printer_core.h"
#include "tools/printer-emulator/stream_log.h"

namespace emulator {

class Connection {
public:
    using Clock = std::chrono::steady_clock;
    enum class Channel { Socket, Terminal };
    enum class End { PeerClosed, Dropped, Failed };

    // What the connection waits for next: its descriptor readable or writable, or a time.
    struct Interest {
        bool read = false;
        bool write = false;
        std::optional<Clock::time_point> wakeAt;
    };

    // `fd` (non-blocking) stays owned by the caller. `log` may be null.
    Connection(int fd, Channel channel, PrinterCore &core, const Language &language, StreamLog::File *log);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Reads when the descriptor is `readable` (or hung up), writes what is due, and plays the
    // fault. Returns how the connection ended once it has.
    std::optional<End> advance(bool readable, bool hangup);
    Interest interest() const;

private:
    struct Outgoing {
        std::string bytes;
        size_t sent = 0;
        Clock::time_point due;
        bool startsBabble = false;
    };
    class Commands;

    void take(std::string_view bytes);
    void parse(bool endOfStream);
    void queueReply(std::string bytes);
    bool babbling(const Fault &fault) const;
    // Starts or ends a hold-off; true while the printer takes no data.
    bool holdingOff(const Fault &fault);
    void sendFlowByte(char byte);
    // Writes what is due; false when the client is gone.
    bool flush(const Fault &fault);
    ssize_t write(const char *data, size_t size);

    int fd_;
    Channel channel_;
    PrinterCore &core_;
    const Language &language_;
    StreamLog::File *log_;
    std::unique_ptr<Commands> device_;

    size_t stream_;
    bool inputOpen_ = true;
    bool writeBlocked_ = false;  // the last write found no room
    uint64_t received_ = 0;
    std::string pending_;   // received bytes not yet used
    size_t pendingStart_ = 0;
    size_t needAtLeast_ = 0;
    uint64_t skip_ = 0;
    std::deque<Outgoing> outgoing_;
    bool babbleStarted_ = false;
    size_t babbleOffset_ = 0;
    Clock::time_point nextBabble_{};
    uint64_t takenSinceHold_ = 0;                // bytes received since the last hold-off
    std::optional<Clock::time_point> holdUntil_;  // while the printer takes no data
    bool xoffSent_ = false;
};

// Bytes that fill a padded reply or a babbling stream: lines of "#".
std::string fillerBytes(size_t offset, size_t length);

}  // namespace emulator
