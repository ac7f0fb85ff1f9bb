// A few threads for the polls that block: ports the communication library opens itself. Jobs
// wait in a queue; a thread is started when a job finds none idle, up to the pool's size.
// Finished polls are queued for the poll engine, which an eventfd wakes.
//
// Threads that are still inside a poll when the pool stops are left to finish on their own:
// they keep the pool's shared state alive and touch nothing else, so the process can end
// without waiting for a port that hangs.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "beaconry/core/poll.h"

namespace beaconry {

struct PoolJob {
    PollTarget target;
    std::uint64_t poll = 0;  // the engine's number of this poll
};

struct PoolResult {
    RowId id = 0;
    std::uint64_t poll = 0;
    std::string device;
    PollOutcome outcome;
};

class BlockingPool {
public:
    explicit BlockingPool(std::size_t maxThreads);
    ~BlockingPool();  // stops without waiting
    BlockingPool(const BlockingPool &) = delete;
    BlockingPool &operator=(const BlockingPool &) = delete;

    // Readable whenever results are waiting (an eventfd; read it to clear).
    int wakeFd() const;
    void submit(PoolJob job);
    std::vector<PoolResult> takeResults();
    std::size_t threads() const;

    // Asks every thread to end (a poll in its reply pause ends at once) and waits until they
    // have, or until `deadline`; true when they all ended.
    bool stop(Clock::time_point deadline);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace beaconry
