// The poll scheduler: asks every watched printer for its state about twice a second, with at
// most one poll per row (and per device) at a time.
//
// One thread runs an event loop (epoll) with a timer heap. Network printers with a numeric
// address are polled right in the loop over non-blocking sockets; everything else goes to a
// small pool of threads that use the communication library (BlockingPool). No thread is made
// per row or per poll.
//
// Per row: a poll starts when the row is due, at least 500 ms after its last poll began and
// never before that poll ended. A poll that has not ended 3000 ms after its start is reported
// offline; a network poll is then cancelled, and a blocking one is left to end, its late
// result dropped, before the row is asked again. While paused, no byte reaches any printer and
// every row reports Paused.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "beaconry/core/poll.h"
#include "beaconry/core/roster.h"

namespace beaconry {

// Called on the engine's thread with each outcome, for the row and generation the poll was made
// for (target); it must be quick.
using OutcomeSink = std::function<void(const PollTarget &target, const PollOutcome &outcome, Clock::time_point finished)>;

struct EngineOptions {
    std::size_t poolThreads = 4;
    std::chrono::milliseconds period = kPollPeriod;
    std::chrono::milliseconds deadline = kPollDeadline;
    // For measurements: called on the engine's thread when a poll starts (no I/O for paused
    // and shared rows is not a start).
    std::function<void(RowId id, Clock::time_point started)> pollStarted;
};

class PollEngine {
public:
    PollEngine(OutcomeSink sink, EngineOptions options = {});
    ~PollEngine();  // stop(now + 2 s) when still running
    PollEngine(const PollEngine &) = delete;
    PollEngine &operator=(const PollEngine &) = delete;

    void start();
    // Ends the loop at once (network polls are cancelled) and waits for the pool until deadline;
    // true when every thread ended.
    bool stop(Clock::time_point deadline);

    // Any thread: rows to poll, changed or gone (the roster's target listener).
    void update(std::vector<TargetChange> changes);
    void pause();
    void resume();
    bool paused() const { return paused_.load(); }

    // Polls started since the engine started (for figures).
    std::uint64_t pollsStarted() const { return pollsStarted_.load(); }

private:
    class Loop;
    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    std::atomic<bool> paused_{false};
    std::atomic<std::uint64_t> pollsStarted_{0};
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace beaconry
