/*
 * Runs blocking library polls on detached worker threads that share one reference-counted state.
 * submit queues a job and starts a worker when queued jobs outnumber idle workers. Each worker
 * pops a job, polls with the mutex released, appends the result and bumps an eventfd, and
 * takeResults drains both. stop sets the flags, drops queued jobs and waits for the worker count
 * to reach zero.
 */
#include "beaconry/core/blocking_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "beaconry/core/port_exchange.h"

namespace beaconry {

struct BlockingPool::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PoolJob> jobs;
    std::vector<PoolResult> results;
    std::size_t maxThreads = 1;
    std::size_t threads = 0;
    std::size_t idle = 0;
    bool stopping = false;
    std::atomic<bool> stop{false};
    int wake = -1;

    ~Shared() {
        if (wake >= 0) ::close(wake);
    }

    // The state is taken by value, so a worker that outlives the pool still holds it. idle counts
    // workers parked in the wait, and submit compares that count with the queued jobs.
    static void work(std::shared_ptr<Shared> self) {
        std::unique_lock lock(self->mutex);
        for (;;) {
            ++self->idle;
            self->changed.wait(lock, [&] { return self->stopping || !self->jobs.empty(); });
            --self->idle;
            if (self->stopping) break;
            PoolJob job = std::move(self->jobs.front());
            self->jobs.pop_front();
            // The lock is released for the poll, so a port that blocks holds up neither submit nor
            // the other workers.
            lock.unlock();
            PoolResult result{job.target.id, job.poll, job.target.device, ExchangeThroughLibrary(job.target, self->stop)};
            lock.lock();
            self->results.push_back(std::move(result));
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(self->wake, &one, sizeof one);
        }
        --self->threads;
        self->changed.notify_all();
    }
};

BlockingPool::BlockingPool(std::size_t maxThreads) : shared_(std::make_shared<Shared>()) {
    shared_->maxThreads = std::max<std::size_t>(maxThreads, 1);
    shared_->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

BlockingPool::~BlockingPool() { stop(Clock::now()); }

int BlockingPool::wakeFd() const { return shared_->wake; }

void BlockingPool::submit(PoolJob job) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return;
    shared_->jobs.push_back(std::move(job));
    // Example: with 2 idle workers and a third job queued, 2 < 3 starts a new worker if threads is
    // below maxThreads; with 3 idle workers, none is started.
    if (shared_->idle < shared_->jobs.size() && shared_->threads < shared_->maxThreads) {
        ++shared_->threads;
        std::thread(Shared::work, shared_).detach();
    }
    shared_->changed.notify_one();
}

std::vector<PoolResult> BlockingPool::takeResults() {
    std::uint64_t count = 0;
    // The eventfd is read before the results are taken. A result added after this read writes
    // again and leaves the fd readable, so no result can sit in the queue with no wake pending.
    [[maybe_unused]] ssize_t n = ::read(shared_->wake, &count, sizeof count);
    std::lock_guard lock(shared_->mutex);
    std::vector<PoolResult> results = std::move(shared_->results);
    shared_->results.clear();
    return results;
}

std::size_t BlockingPool::threads() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->threads;
}

bool BlockingPool::stop(Clock::time_point deadline) {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->stop.store(true);
    shared_->jobs.clear();
    shared_->changed.notify_all();
    // The destructor passes the current time, so it checks once and returns; workers still inside
    // a poll end later on their own.
    return shared_->changed.wait_until(lock, deadline, [&] { return shared_->threads == 0; });
}

}  // namespace beaconry
