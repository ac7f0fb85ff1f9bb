/*
 * Ties a roster, a poll engine and spooler discovery together: engine outcomes are written into
 * the roster, and the roster's target changes are posted back to the engine. When discovery is on,
 * start() runs one round on the caller's thread, then starts the discovery thread; it starts the
 * engine either way. stop() sets stopping_, wakes the discovery wait, stops the engine and joins
 * discovery. mutex_ guards the flags behind the getters and the discovery wait.
 */
#include "beaconry/core/monitor.h"

#include "link/spooler/queue_snapshot.h"

namespace beaconry {

// Members are built in declaration order, so options_ is already filled when roster_ and engine_
// read it.
Monitor::Monitor(MonitorOptions options)
    : options_(std::move(options)), roster_(options_.language),
      engine_([this](const PollTarget &target, const PollOutcome &outcome, Clock::time_point finished) {
          roster_.applyOutcome(target.id, target.generation, outcome, finished);
      }, options_.engine) {
    roster_.setTargetListener([this](std::vector<TargetChange> changes) { engine_.update(std::move(changes)); });
    if (!options_.discovery) discovered_ = true;
}

Monitor::~Monitor() { stop(); }

void Monitor::start() {
    {
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
    }
    if (options_.discovery) {
        discover();
        discovery_ = std::thread([this] { discoveryLoop(); });
    }
    engine_.start();
}

bool Monitor::stop(std::chrono::milliseconds budget) {
    const auto deadline = Clock::now() + budget;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return true;
        stopping_ = true;
    }
    wake_.notify_all();
    const bool ended = engine_.stop(deadline);
    // The spooler question in progress has its own time limit.
    if (discovery_.joinable()) discovery_.join();
    roster_.setTargetListener({});
    return ended;
}

bool Monitor::discovered() const {
    std::lock_guard lock(mutex_);
    return discovered_;
}

bool Monitor::spoolerReachable() const {
    std::lock_guard lock(mutex_);
    return reachable_;
}

void Monitor::discover() {
    // The spooler is asked outside every lock; its answer is applied in one short step.
    platform::Result<std::vector<printer_link::QueueInfo>> snapshot = printer_link::SnapshotQueues(options_.spoolerTimeout);
    if (snapshot) roster_.applyDiscovery(DescribeQueues(*snapshot));
    else roster_.applyDiscovery(std::nullopt, snapshot.cause());
    std::lock_guard lock(mutex_);
    discovered_ = true;
    reachable_ = bool(snapshot);
}

void Monitor::discoveryLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // wait_for returns true only once stopping_ is set. On a timeout one round runs with the
        // lock released, so the getters and stop() are not held up while the spooler answers.
        if (wake_.wait_for(lock, options_.discoveryInterval, [this] { return stopping_; })) break;
        lock.unlock();
        discover();
        lock.lock();
    }
}

}  // namespace beaconry
