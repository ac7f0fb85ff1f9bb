/*
 * Runs every poll on one loop thread built on epoll, with a min-heap of timers saying when each
 * row is due, when its poll expires and when a socket phase ends. Rows with a numeric network
 * address are polled in the loop with non-blocking sockets: connect, write, pause, read. Other
 * rows go to the BlockingPool, whose results return through its wake descriptor. Other threads
 * only queue target changes and pause flips under a mutex and poke an eventfd. Timers are not
 * cancelled; each carries the number it was made for and is ignored once that number moves on.
 */
#include "beaconry/core/poll_engine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <queue>
#include <unordered_map>

#include "beaconry/core/blocking_pool.h"

namespace beaconry {
namespace {

using std::chrono::milliseconds;

// Due starts a poll, Deadline ends one that ran too long, Phase ends a socket phase's wait.
enum class TimerKind : std::uint8_t { Due, Deadline, Phase };

// seq holds the poll or phase number the timer was made for; fireTimers drops the timer when the
// schedule's number has changed.
struct Timer {
    Clock::time_point at;
    RowId id;
    std::uint64_t seq;
    TimerKind kind;
    // Used through std::greater, so the priority queue is a min-heap whose top is the earliest
    // timer.
    bool operator>(const Timer &other) const { return at > other.at; }
};

enum class Phase { Idle, Connecting, Writing, Pausing, Reading, Blocking };

// A numeric network address: polled in the loop. Host names go to the pool, whose library
// resolves them (a lookup may block).
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// Only a literal IPv4 or IPv6 host with a port in 1..65535 gives an address; brackets are
// stripped, so "[::1]" parses as ::1. Anything else, host names included, returns nullopt and is
// polled in the pool.
std::optional<SocketAddress> numericAddress(const PollTarget &target) {
    if (target.kind != RowKind::Network) return std::nullopt;
    std::string host = printer_link::FieldUtf8(target.port.NetAddress).value_or("");
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const int port = target.port.NetPort;
    if (port < 1 || port > 65535) return std::nullopt;
    SocketAddress address;
    // Both views alias the same storage; only the family that parses is filled.
    auto &v4 = reinterpret_cast<sockaddr_in &>(address.storage);
    auto &v6 = reinterpret_cast<sockaddr_in6 &>(address.storage);
    if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(uint16_t(port));
        address.length = sizeof v4;
        return address;
    }
    if (::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(uint16_t(port));
        address.length = sizeof v6;
        return address;
    }
    return std::nullopt;
}

// Per-row state used on the loop thread: target is the latest copy from the roster, while polled
// freezes what the poll in flight asked, so a change mid-poll does not alter its report.
struct Schedule {
    PollTarget target;
    std::optional<SocketAddress> address;
    PollTarget polled;  // the target as the poll in flight began
    bool inFlight = false;
    bool abandoned = false;  // past its deadline; its result will be dropped
    bool redo = false;       // the target changed during the poll: ask again at once
    Phase phase = Phase::Idle;
    Clock::time_point started;
    // Matched against Due and Deadline timers and socket tags; it comes from an engine-wide
    // counter, not a per-row count.
    std::uint64_t poll = 0;      // number of the poll in flight (or the last one)
    std::uint64_t phaseSeq = 0;  // number of the current phase's timer
    int fd = -1;
    // Whether fd is in the epoll set; it chooses ADD or MOD in interest().
    bool registered = false;
    // Query bytes already sent, so a write stalled by EAGAIN resumes where it stopped.
    std::size_t written = 0;
    std::string reply;
};

// Tags 0 and 1 mark the wake eventfd and the pool's descriptor; socket events carry socketTag
// values.
constexpr std::uint64_t kWakeTag = 0;
constexpr std::uint64_t kPoolTag = 1;

// The row id goes above bit 16, the poll number's low 16 bits below: id 3, poll 70000 gives 196608
// | 4464 = 201072. onSocket recovers the id by shifting and drops events whose tag no longer
// matches.
std::uint64_t socketTag(RowId id, std::uint64_t poll) { return (id << 16) | (poll & 0xFFFF); }

// Describes the address as the poll began, for Offline causes.
std::string what(const Schedule &schedule) {
    return "network printer " + printer_link::FieldUtf8(schedule.polled.port.NetAddress).value_or("") + " port " +
           std::to_string(schedule.polled.port.NetPort);
}

}  // namespace

class PollEngine::Loop {
public:
    // paused and started are the owning PollEngine's atomics, shared by reference. The pool's wake
    // descriptor is watched so its results are taken on the loop thread.
    Loop(OutcomeSink sink, EngineOptions options, std::atomic<bool> &paused, std::atomic<std::uint64_t> &started)
        : sink_(std::move(sink)), options_(std::move(options)), paused_(paused), pollsStarted_(started),
          pool_(options_.poolThreads) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        watch(wake_, kWakeTag);
        watch(pool_.wakeFd(), kPoolTag);
    }

    // Closes sockets of polls still in flight, then the loop's own descriptors.
    ~Loop() {
        for (auto &[id, schedule] : rows_) closeSocket(schedule);
        ::close(wake_);
        ::close(epoll_);
    }

    BlockingPool &pool() { return pool_; }

    // Called from other threads: changes are queued under commandMutex_ and applied by
    // takeCommands on the loop thread after the poke.
    void post(std::vector<TargetChange> changes) {
        {
            std::lock_guard lock(commandMutex_);
            for (TargetChange &change : changes) changes_.push_back(std::move(change));
        }
        poke();
    }

    // Only a flag is posted, so several pause and resume calls before the loop wakes fold into one
    // pass, which reads the current state from paused_.
    void postPauseChange() {
        {
            std::lock_guard lock(commandMutex_);
            pauseChanged_ = true;
        }
        poke();
    }

    // The poke makes epoll_wait return, so the loop sees stop_ at once rather than after its
    // timeout.
    void requestStop() {
        stop_.store(true);
        poke();
    }

    void run() {
        epoll_event events[256];
        while (!stop_.load()) {
            int timeout = -1;
            if (!timers_.empty()) {
                // Rounded up so the loop does not wake just before the earliest timer: 12.3 ms
                // left waits 13 ms. An overdue timer gives 0, and the wait is capped at 60 s; with
                // no timer it is unbounded.
                const auto wait = std::chrono::ceil<milliseconds>(timers_.top().at - Clock::now()).count();
                timeout = int(std::clamp<long long>(wait, 0, 60000));
            }
            const int count = ::epoll_wait(epoll_, events, 256, timeout);
            // Once stop_ is set, the rest of this batch is skipped.
            for (int i = 0; i < count && !stop_.load(); ++i) {
                const std::uint64_t tag = events[i].data.u64;
                if (tag == kWakeTag) takeCommands();
                else if (tag == kPoolTag) takePoolResults();
                else onSocket(tag, events[i].events);
            }
            // Timers are checked after every wake, whether an event or the timeout caused it.
            fireTimers();
        }
    }

private:
    void poke() {
        const std::uint64_t one = 1;
        // Adds 1 to the eventfd counter, making it readable; the result is ignored, as any unread
        // count already wakes the loop.
        [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    }

    void watch(int fd, std::uint64_t tag, std::uint32_t events = EPOLLIN) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = tag;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
    }

    void push(Clock::time_point at, RowId id, std::uint64_t seq, TimerKind kind) { timers_.push({at, id, seq, kind}); }

    // --- Commands ------------------------------------------------------------------------------

    void takeCommands() {
        std::uint64_t count = 0;
        // Reading resets the eventfd counter, so the level-triggered epoll stops reporting it
        // until the next poke.
        [[maybe_unused]] ssize_t n = ::read(wake_, &count, sizeof count);
        std::vector<TargetChange> changes;
        bool pauseChanged = false;
        {
            std::lock_guard lock(commandMutex_);
            // Swapping the queue out keeps the lock only for the swap, not while the changes are
            // applied.
            changes.swap(changes_);
            pauseChanged = std::exchange(pauseChanged_, false);
        }
        const auto now = Clock::now();
        for (TargetChange &change : changes) {
            // A change without a target removes the row; its timers are dropped when they fire for
            // a missing id, and a pool poll still running for it is discarded in takePoolResults.
            if (!change.target) {
                if (auto found = rows_.find(change.id); found != rows_.end()) {
                    closeSocket(found->second);
                    rows_.erase(found);
                }
                continue;
            }
            auto [entry, added] = rows_.try_emplace(change.id);
            Schedule &schedule = entry->second;
            // A new generation means a different printer behind the row; a change with the same
            // generation only refreshes the copy and keeps the schedule.
            const bool newPrinter = added || schedule.target.generation != change.target->generation;
            schedule.target = std::move(*change.target);
            schedule.address = numericAddress(schedule.target);
            // With a 500 ms period, row 20 first polls after 20*37 % 500 = 240 ms; the timer
            // carries poll 0, the value of a fresh schedule.
            if (added) {
                // New rows are spread over one period, so that a long list does not connect at once.
                push(now + milliseconds((change.id * 37) % std::uint64_t(options_.period.count())), change.id,
                     schedule.poll, TimerKind::Due);
            } else if (newPrinter) {
                // A poll in flight is not interrupted: redo makes finish schedule the next one at
                // once.
                if (schedule.inFlight) schedule.redo = true;
                else push(now, change.id, schedule.poll, TimerKind::Due);
            }
        }
        // Idle rows are rescheduled within a quarter period (row 20 with a 500 ms period after 240
        // / 4 = 60 ms), and when pausing they are also reported Paused at once; rows in flight
        // report when they finish.
        if (pauseChanged) {
            for (auto &[id, schedule] : rows_) {
                if (schedule.inFlight) continue;
                if (paused_.load()) sink_(schedule.target, {PollResult::Paused, {}, {}, {}}, now);
                push(now + milliseconds((id * 37) % std::uint64_t(options_.period.count()) / 4), id, schedule.poll,
                     TimerKind::Due);
            }
        }
    }

    // --- Timers --------------------------------------------------------------------------------

    void fireTimers() {
        const auto now = Clock::now();
        while (!timers_.empty() && timers_.top().at <= now && !stop_.load()) {
            const Timer timer = timers_.top();
            timers_.pop();
            auto found = rows_.find(timer.id);
            if (found == rows_.end()) continue;
            Schedule &schedule = found->second;
            switch (timer.kind) {
            case TimerKind::Due:
                // Starts a poll only for an idle row whose poll number still matches, so leftover
                // Due timers do nothing once a poll has begun.
                if (!schedule.inFlight && schedule.poll == timer.seq) startPoll(timer.id, schedule, now);
                break;
            case TimerKind::Deadline:
                // A deadline that already abandoned a blocking poll is not reported twice.
                if (schedule.inFlight && schedule.poll == timer.seq && !schedule.abandoned) onDeadline(timer.id, schedule, now);
                break;
            case TimerKind::Phase:
                if (schedule.inFlight && schedule.phaseSeq == timer.seq) onPhaseTimer(timer.id, schedule, now);
                break;
            }
        }
    }

    // Paused and shared rows are reported without asking and tried again one period later. A pool
    // poll waits 50 ms while another pool poll holds the same device; network sockets are not
    // counted.
    void startPoll(RowId id, Schedule &schedule, Clock::time_point now) {
        const auto again = [&] { push(now + options_.period, id, schedule.poll, TimerKind::Due); };
        if (paused_.load()) {
            sink_(schedule.target, {PollResult::Paused, {}, {}, {}}, now);
            return again();
        }
        if (schedule.target.shared) {
            sink_(schedule.target, {PollResult::Shared, {}, {}, {}}, now);
            return again();
        }
        if (!schedule.address && !schedule.target.device.empty() && busyDevices_[schedule.target.device] > 0) {
            push(now + milliseconds(50), id, schedule.poll, TimerKind::Due);  // one poll per device
            return;
        }
        // A fresh engine-wide number makes every older timer, socket tag and pool result for this
        // row stale.
        schedule.poll = ++pollCounter_;
        // The target is frozen for this poll; the pool receives this copy.
        schedule.polled = schedule.target;
        schedule.started = now;
        schedule.inFlight = true;
        schedule.abandoned = false;
        schedule.reply.clear();
        schedule.written = 0;
        push(now + options_.deadline, id, schedule.poll, TimerKind::Deadline);
        pollsStarted_.fetch_add(1);
        if (options_.pollStarted) options_.pollStarted(id, now);
        if (schedule.address) return startNetwork(id, schedule, now);
        schedule.phase = Phase::Blocking;
        // Counted until takePoolResults sees the pool's result, even when the deadline abandons
        // the poll first.
        if (!schedule.target.device.empty()) ++busyDevices_[schedule.target.device];
        pool_.submit({schedule.polled, schedule.poll});
    }

    // Every poll ends here. A zero duration is measured from the start. An abandoned poll was
    // already reported by onDeadline, so its outcome is dropped; one ending while paused is
    // reported as Paused with its duration.
    void finish(RowId id, Schedule &schedule, PollOutcome outcome, Clock::time_point now) {
        closeSocket(schedule);
        schedule.inFlight = false;
        schedule.phase = Phase::Idle;
        if (outcome.duration == milliseconds(0))
            outcome.duration = std::chrono::duration_cast<milliseconds>(now - schedule.started);
        if (!std::exchange(schedule.abandoned, false)) {
            if (paused_.load()) outcome = {PollResult::Paused, {}, {}, outcome.duration};
            sink_(schedule.polled, outcome, now);
        }
        // Next due one period after this poll began, but not before now: with 500 ms, a poll
        // started at t=0 and ended at 120 is due at 500; one ended at 700 is due at once.
        const auto due = std::exchange(schedule.redo, false) ? now : std::max(schedule.started + options_.period, now);
        push(due, id, schedule.poll, TimerKind::Due);
    }

    // A socket poll is closed and finished as Offline, e.g. "no outcome within 3000 ms" for a 3000
    // ms deadline.
    void onDeadline(RowId id, Schedule &schedule, Clock::time_point now) {
        PollOutcome offline{PollResult::Offline, {}, "no outcome within " + std::to_string(options_.deadline.count()) + " ms",
                            std::chrono::duration_cast<milliseconds>(now - schedule.started)};
        if (schedule.phase != Phase::Blocking) return finish(id, schedule, offline, now);
        // A blocking poll cannot be cut short: report it now and drop what it brings later.
        if (paused_.load()) offline = {PollResult::Paused, {}, {}, offline.duration};
        sink_(schedule.polled, offline, now);
        // inFlight stays true, so no second poll of this row starts until the pool returns the
        // first.
        schedule.abandoned = true;
    }

    // Device counts fall for every result first, so a device is released even when the result is
    // then ignored.
    void takePoolResults() {
        const auto now = Clock::now();
        for (PoolResult &result : pool_.takeResults()) {
            if (!result.device.empty()) {
                auto busy = busyDevices_.find(result.device);
                if (busy != busyDevices_.end() && --busy->second == 0) busyDevices_.erase(busy);
            }
            auto found = rows_.find(result.id);
            if (found == rows_.end()) continue;
            Schedule &schedule = found->second;
            // Only the result of the poll in flight is used; older ones are ignored.
            if (!schedule.inFlight || schedule.poll != result.poll || schedule.phase != Phase::Blocking) continue;
            finish(result.id, schedule, std::move(result.outcome), now);
        }
    }

    // --- Network polls in the loop -------------------------------------------------------------

    void startNetwork(RowId id, Schedule &schedule, Clock::time_point now) {
        // Non-blocking, so connect returns at once and its completion shows up in epoll as
        // writability.
        const int fd = ::socket(schedule.address->storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return finish(id, schedule, offline("cannot make a socket for " + what(schedule), errno), now);
        schedule.fd = fd;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&schedule.address->storage), schedule.address->length) == 0)
            return sendQuery(id, schedule, now);
        // EINPROGRESS means the connect continues in the background; any other error ends the poll
        // as Offline.
        if (errno != EINPROGRESS) return finish(id, schedule, offline("cannot connect to " + what(schedule), errno), now);
        schedule.phase = Phase::Connecting;
        interest(id, schedule, EPOLLOUT);
    }

    // The duration is left at zero so finish measures it.
    static PollOutcome offline(const std::string &cause, int error) {
        return {PollResult::Offline, {}, cause + ": " + std::strerror(error), {}};
    }

    // The tag includes the poll number, so events queued for an earlier poll of the row are
    // recognised as stale.
    void interest(RowId id, Schedule &schedule, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = socketTag(id, schedule.poll);
        ::epoll_ctl(epoll_, schedule.registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, schedule.fd, &event);
        schedule.registered = true;
    }

    // Leaves the socket open but unwatched, so reply bytes arriving during the pause do not wake
    // the loop.
    void forget(Schedule &schedule) {
        if (schedule.registered) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, schedule.fd, nullptr);
        schedule.registered = false;
    }

    void closeSocket(Schedule &schedule) {
        if (schedule.fd < 0) return;
        ::close(schedule.fd);  // also leaves the epoll set
        schedule.fd = -1;
        // Reset so the next poll's first interest() uses ADD for its new descriptor.
        schedule.registered = false;
    }

    // Bumping phaseSeq makes any earlier phase timer of this row stale.
    void phaseTimer(RowId id, Schedule &schedule, Phase phase, Clock::time_point at) {
        schedule.phase = phase;
        push(at, id, ++schedule.phaseSeq, TimerKind::Phase);
    }

    void onSocket(std::uint64_t tag, std::uint32_t events) {
        const RowId id = tag >> 16;
        auto found = rows_.find(id);
        if (found == rows_.end()) return;
        Schedule &schedule = found->second;
        if (!schedule.inFlight || schedule.fd < 0 || socketTag(id, schedule.poll) != tag) return;
        const auto now = Clock::now();
        switch (schedule.phase) {
        case Phase::Connecting: {
            int error = 0;
            socklen_t size = sizeof error;
            // SO_ERROR gives the outcome of the background connect; 0 means it succeeded.
            if (::getsockopt(schedule.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
            if (error != 0) return finish(id, schedule, offline("cannot connect to " + what(schedule), error), now);
            if (!(events & EPOLLOUT)) return;
            return sendQuery(id, schedule, now);
        }
        case Phase::Writing: return sendQuery(id, schedule, now);
        case Phase::Reading: return readReply(id, schedule, now);
        // Pausing, Blocking and Idle expect no socket events.
        default: return;
        }
    }

    // Sends the remaining query bytes; an empty query goes straight to the pause. MSG_NOSIGNAL
    // keeps a closed peer from raising SIGPIPE.
    void sendQuery(RowId id, Schedule &schedule, Clock::time_point now) {
        const std::string_view query = StatusQueryFor(schedule.polled);
        while (schedule.written < query.size()) {
            const ssize_t n = ::send(schedule.fd, query.data() + schedule.written, query.size() - schedule.written,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                schedule.written += std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return finish(id, schedule, offline("cannot write to " + what(schedule), errno), now);
            // The printer takes no byte: wait as long as a write may stall.
            if (schedule.phase != Phase::Writing) {
                // Only the first stall arms the timer, so the 50 ms counts from then and later
                // progress does not extend it.
                interest(id, schedule, EPOLLOUT);
                phaseTimer(id, schedule, Phase::Writing, now + kWriteTimeout);
            }
            return;
        }
        // The reply is taken after the printer's pause; until then the socket is not watched.
        forget(schedule);
        // Query written at t=0: the reply is taken at 200 ms and, if nothing came, waited for
        // until 250 ms.
        phaseTimer(id, schedule, Phase::Pausing, now + kReplyPause);
    }

    // Reads what has arrived, up to the reply's capacity; true when the printer closed.
    bool receive(Schedule &schedule) {
        char buffer[kReplyCapacity];
        while (schedule.reply.size() < kReplyCapacity) {
            // Each read is limited to the room left, so the reply never exceeds kReplyCapacity
            // bytes.
            const ssize_t n = ::recv(schedule.fd, buffer, kReplyCapacity - schedule.reply.size(), MSG_DONTWAIT);
            if (n > 0) {
                schedule.reply.append(buffer, std::size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of stream or a hard error counts as closed; EAGAIN means nothing more for now. A
            // full buffer also returns false.
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
        return false;
    }

    // Any bytes make a Reply, however few; with none, a closed socket is Offline, and an open one
    // keeps waiting for the next event or the read timer.
    void readReply(RowId id, Schedule &schedule, Clock::time_point now) {
        const bool closed = receive(schedule);
        if (!schedule.reply.empty())
            return finish(id, schedule, {PollResult::Reply, std::move(schedule.reply), {}, {}}, now);
        if (closed)
            return finish(id, schedule, {PollResult::Offline, {}, what(schedule) + " closed the connection without a reply", {}}, now);
    }

    // Runs when a phase's wait ends: a stalled write or a silent reply ends the poll as Offline,
    // and the end of the pause reads what came.
    void onPhaseTimer(RowId id, Schedule &schedule, Clock::time_point now) {
        switch (schedule.phase) {
        case Phase::Writing:
            return finish(id, schedule,
                          {PollResult::Offline, {}, what(schedule) + " accepted no data for " +
                                                        std::to_string(kWriteTimeout.count()) + " ms", {}},
                          now);
        case Phase::Pausing: {
            const bool closed = receive(schedule);
            if (!schedule.reply.empty() || closed) return readReply(id, schedule, now);
            // Nothing yet: the first bytes may still come within the read time-out.
            interest(id, schedule, EPOLLIN | EPOLLRDHUP);
            return phaseTimer(id, schedule, Phase::Reading, now + kReadTimeout);
        }
        case Phase::Reading:
            return finish(id, schedule, {PollResult::Offline, {}, what(schedule) + " sent no reply", {}}, now);
        default: return;
        }
    }

    // paused_ and pollsStarted_ belong to the engine: the loop reads the first and counts into the
    // second.
    OutcomeSink sink_;
    EngineOptions options_;
    std::atomic<bool> &paused_;
    std::atomic<std::uint64_t> &pollsStarted_;
    BlockingPool pool_;
    int epoll_ = -1;
    int wake_ = -1;
    std::atomic<bool> stop_{false};
    // Guards only changes_ and pauseChanged_; the fields below are used by the loop's methods
    // without a lock.
    std::mutex commandMutex_;
    std::vector<TargetChange> changes_;
    bool pauseChanged_ = false;
    std::unordered_map<RowId, Schedule> rows_;
    // Pool polls in flight per device; entries are erased at zero.
    std::unordered_map<std::string, int> busyDevices_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
    // Engine-wide; the first poll gets 1, so a fresh schedule's poll 0 never equals a started
    // poll's number.
    std::uint64_t pollCounter_ = 0;
};

// The loop is built here, so changes posted before start() are queued and applied once run begins.
PollEngine::PollEngine(OutcomeSink sink, EngineOptions options)
    : loop_(std::make_unique<Loop>(std::move(sink), std::move(options), paused_, pollsStarted_)) {}

// Stops with a 2 s deadline only when start ran and stop did not.
PollEngine::~PollEngine() {
    if (started_ && !stopped_) stop(Clock::now() + std::chrono::seconds(2));
}

void PollEngine::start() {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { loop_->run(); });
}

// Runs once. The loop thread is joined first; the deadline bounds only the pool's stop, whose
// result is returned.
bool PollEngine::stop(Clock::time_point deadline) {
    if (stopped_) return true;
    stopped_ = true;
    loop_->requestStop();
    if (thread_.joinable()) thread_.join();
    return loop_->pool().stop(deadline);
}

void PollEngine::update(std::vector<TargetChange> changes) { loop_->post(std::move(changes)); }

// The flag is stored before the post, so the loop's pass reads the new state.
void PollEngine::pause() {
    paused_.store(true);
    loop_->postPauseChange();
}

void PollEngine::resume() {
    paused_.store(false);
    loop_->postPauseChange();
}

}  // namespace beaconry
