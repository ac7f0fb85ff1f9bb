// One thread that serves many printers: an epoll loop over their sockets and terminals, with
// a timer per client and tasks handed in from other threads. Clients are called on the loop's
// thread only; watch, forget and setTimer are called there too (or before the loop starts).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace emulator {

class EventLoop {
public:
    using Clock = std::chrono::steady_clock;

    class Client {
    public:
        virtual ~Client() = default;
        // `events` are EPOLLIN, EPOLLOUT, EPOLLHUP, EPOLLERR bits for a watched `fd`.
        virtual void onReady(int fd, uint32_t events) = 0;
        virtual void onTimer() = 0;
    };

    EventLoop();  // throws EmulatorError when epoll or its wake-up cannot be made
    ~EventLoop();  // stops the thread
    EventLoop(const EventLoop &) = delete;
    EventLoop &operator=(const EventLoop &) = delete;

    // Watches `fd` for `events` (EPOLLIN, EPOLLOUT), or changes what it is watched for.
    void watch(int fd, uint32_t events, Client &client);
    void forget(int fd);
    // Calls client.onTimer() once at `when`; empty cancels. One timer per client.
    void setTimer(Client &client, std::optional<Clock::time_point> when);
    // Forgets the client's timer (its descriptors are forgotten one by one).
    void forgetTimer(Client &client) { setTimer(client, std::nullopt); }

    void start();  // runs the loop on a thread of its own
    void stop();   // ends that thread; idempotent
    // Runs `task` on the loop's thread and waits for it; runs it at once on the loop's thread
    // itself or when the loop is not running.
    void run(const std::function<void()> &task);

private:
    void loop();
    void runTasks();
    void fireTimers();

    int epoll_ = -1;
    int wake_ = -1;
    std::unordered_map<int, Client *> watched_;
    std::multimap<Clock::time_point, Client *> timers_;
    std::unordered_map<Client *, std::multimap<Clock::time_point, Client *>::iterator> timerOf_;

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    bool stopping_ = false;  // under tasksMutex_
    std::thread thread_;
};

}  // namespace emulator
