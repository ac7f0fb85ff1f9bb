/*
 * One epoll instance watches the clients' descriptors and an eventfd. Writing to the eventfd wakes
 * the loop so it runs handed-in tasks or notices a stop. Timers sit in a multimap ordered by time,
 * and `timerOf_` points at each client's entry so `setTimer` can replace it directly. Each turn of
 * `loop` waits until the earliest timer, dispatches ready descriptors to their clients, then fires
 * due timers. Only `tasks_` and `stopping_` are shared under the mutex; the maps are touched on
 * the loop's thread.
 */
#include "tools/printer-emulator/event_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {
namespace {

// A wait returns at most 256 events; any others are returned by the next wait.
constexpr int kEventsPerWait = 256;

void wakeUp(int fd) {
    // Adds one to the eventfd counter; the loop reads the counter back to zero.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

}  // namespace

EventLoop::EventLoop() {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    // The eventfd is non-blocking, so the loop's read that drains it never stalls.
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
        const std::string reason = std::strerror(errno);
        if (epoll_ >= 0) ::close(epoll_);
        if (wake_ >= 0) ::close(wake_);
        throw EmulatorError("cannot make the serving loop: " + reason);
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
}

EventLoop::~EventLoop() {
    stop();
    ::close(wake_);
    ::close(epoll_);
}

void EventLoop::watch(int fd, uint32_t events, Client &client) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    const bool known = watched_.contains(fd);
    // A known descriptor is modified and a new one is added, so `watch` also changes what is
    // watched for.
    if (::epoll_ctl(epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) != 0)
        throw EmulatorError(std::string("cannot watch a connection: ") + std::strerror(errno));
    watched_[fd] = &client;
}

void EventLoop::forget(int fd) {
    if (watched_.erase(fd) > 0) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

void EventLoop::setTimer(Client &client, std::optional<Clock::time_point> when) {
    const auto held = timerOf_.find(&client);
    if (held != timerOf_.end()) {
        // Setting the same time again keeps the existing entry.
        if (when && held->second->first == *when) return;
        timers_.erase(held->second);
        timerOf_.erase(held);
    }
    // The multimap iterator is stored so the entry can be erased later without searching by time.
    if (when) timerOf_[&client] = timers_.emplace(*when, &client);
}

void EventLoop::start() {
    std::lock_guard lock(tasksMutex_);
    // Clearing `stopping_` lets the loop be started again after `stop`.
    stopping_ = false;
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
}

void EventLoop::stop() {
    {
        std::lock_guard lock(tasksMutex_);
        stopping_ = true;
    }
    wakeUp(wake_);
    // Joining from the loop's own thread would throw, so `stop` called from a task or client there
    // only marks the flag.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    runTasks();  // tasks handed in while it stopped
}

void EventLoop::run(const std::function<void()> &task) {
    std::promise<void> done;
    bool atOnce = false;
    {
        std::lock_guard lock(tasksMutex_);
        // Runs the task directly when no loop thread would pick it up or when the caller already
        // is that thread, which would otherwise wait for itself.
        atOnce = !thread_.joinable() || stopping_ || thread_.get_id() == std::this_thread::get_id();
        // The task captures `done` and `task` by reference. They stay valid because `run` waits on
        // the future before returning, and an exception from the task is rethrown in the caller
        // through it.
        if (!atOnce) tasks_.push_back([&] {
            try {
                task();
                done.set_value();
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        });
    }
    if (atOnce) {
        task();
        return;
    }
    wakeUp(wake_);
    done.get_future().get();
}

void EventLoop::runTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(tasksMutex_);
        // Tasks are swapped out under the lock and run outside it, so a task can hand in more work
        // without deadlocking.
        tasks.swap(tasks_);
    }
    for (const auto &task : tasks) task();
}

void EventLoop::fireTimers() {
    const auto now = Clock::now();
    while (!timers_.empty() && timers_.begin()->first <= now) {
        Client *client = timers_.begin()->second;
        // The entry is removed before `onTimer`, so the client may set its next timer from inside
        // the call.
        timerOf_.erase(client);
        timers_.erase(timers_.begin());
        client->onTimer();
    }
}

void EventLoop::loop() {
    epoll_event events[kEventsPerWait];
    while (true) {
        {
            std::lock_guard lock(tasksMutex_);
            if (stopping_) return;
        }
        int timeout = -1;
        if (!timers_.empty()) {
            // Rounded up so the loop never wakes just before a timer and spins; 0.3 ms left waits
            // 1 ms, and an overdue timer waits 0.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first - Clock::now());
            timeout = int(std::max<int64_t>(0, wait.count()));
        }
        const int count = ::epoll_wait(epoll_, events, kEventsPerWait, timeout);
        // EINTR starts another turn; any other epoll error ends the thread.
        if (count < 0 && errno != EINTR) return;
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wake_) {
                uint64_t drained = 0;
                [[maybe_unused]] const ssize_t got = ::read(wake_, &drained, sizeof drained);
                runTasks();
                continue;
            }
            // A client may have forgotten the descriptor while this batch was handled.
            const auto client = watched_.find(fd);
            if (client != watched_.end()) client->second->onReady(fd, events[i].events);
        }
        // Due timers are checked after every wait, including waits that returned no events.
        fireTimers();
    }
}

}  // namespace emulator
