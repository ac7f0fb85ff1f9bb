// The monitor: the roster of watched printers, the poll engine that keeps their states
// current, and discovery of the print spooler's queues, put together for a front end (the
// window or the headless mode).
//
// Threads: the monitor runs a poll engine thread, a few pool threads for ports that block, and
// a discovery thread. Every member may be called from any thread; nothing blocks for long
// except stop(). The front end learns of changes through roster().takeEvents() (see Roster);
// the monitor never calls into a window.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "beaconry/core/poll_engine.h"
#include "beaconry/core/roster.h"

namespace beaconry {

struct MonitorOptions {
    platform::UiLanguage language = platform::UiLanguage::English;
    // Whether the spooler's queues are watched (installed printers).
    bool discovery = true;
    std::chrono::milliseconds discoveryInterval{500};
    // How long one question to the spooler may take.
    std::chrono::milliseconds spoolerTimeout{1000};
    EngineOptions engine;
};

class Monitor {
public:
    explicit Monitor(MonitorOptions options = {});
    ~Monitor();  // stop() within 2 s when still running
    Monitor(const Monitor &) = delete;
    Monitor &operator=(const Monitor &) = delete;

    Roster &roster() { return roster_; }
    const Roster &roster() const { return roster_; }

    // Starts discovery (its first round runs before start returns, so that installed printers
    // are rows at once) and polling.
    void start();
    // Ends polling and discovery within `budget`: cooperative, every lock released. False when
    // a thread was still inside a port that hangs (it is left to end on its own).
    bool stop(std::chrono::milliseconds budget = std::chrono::milliseconds(2000));

    void pause() { engine_.pause(); }
    void resume() { engine_.resume(); }
    bool paused() const { return engine_.paused(); }

    // Whether the spooler has been asked at least once (true at once when discovery is off),
    // and whether its last answer came.
    bool discovered() const;
    bool spoolerReachable() const;

    std::uint64_t pollsStarted() const { return engine_.pollsStarted(); }

private:
    void discover();
    void discoveryLoop();

    MonitorOptions options_;
    Roster roster_;
    PollEngine engine_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool started_ = false;
    bool discovered_ = false;
    bool reachable_ = false;
    std::thread discovery_;
};

}  // namespace beaconry
