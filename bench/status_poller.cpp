/*
 * Drives a paced stream of one-shot status queries against loopback ports from a single thread,
 * then reports counts and latency percentiles. Each query owns a non-blocking connection keyed by
 * descriptor in the open map. Epoll reports writability to send the query, then readability to
 * collect the reply until end of stream. The finish lambda is the only place a connection leaves
 * the map, counting it as answered or failed, and the loop runs past the sending period until
 * every open query has finished or timed out.
 */
#include "bench/status_poller.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <unordered_map>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReplyWait = std::chrono::seconds(1);

struct Query {
    Clock::time_point started;
    size_t received = 0;
    bool sent = false;
};

int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PollFigures PollStatus(const std::vector<uint16_t> &ports, const std::string &query, size_t replyBytes,
                       double perPrinterPerSecond, std::chrono::seconds duration) {
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) throw std::runtime_error("epoll_create1 failed");
    PollFigures figures;
    std::vector<double> latencies;
    std::unordered_map<int, Query> open;
    // Removes the descriptor from epoll, closes it and erases its entry, so no Query reference to
    // it may be used afterwards.
    auto finish = [&](int fd, bool answered) {
        const Query &done = open.at(fd);
        if (answered) {
            ++figures.answered;
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - done.started).count());
        } else {
            ++figures.failed;
        }
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        open.erase(fd);
    };

    // The queries go out evenly spread: printer after printer, round after round.
    const auto interval = std::chrono::duration<double>(1.0 / (perPrinterPerSecond * double(ports.size())));
    const auto start = Clock::now(), end = start + duration;
    size_t next = 0;
    epoll_event events[256];
    char buffer[4096];
    while (Clock::now() < end || !open.empty()) {
        const auto now = Clock::now();
        // Query k is due at start + k × interval. For example, 2 per printer per second on 50
        // ports gives 10 ms, so query 30 waits until 300 ms. When the loop falls behind, every due
        // query is sent in one pass.
        while (now < end && start + std::chrono::duration_cast<Clock::duration>(interval * double(figures.asked)) <= now) {
            const int fd = Connect(ports[next++ % ports.size()]);
            ++figures.asked;
            if (fd < 0) {
                ++figures.failed;
                continue;
            }
            open[fd] = Query{Clock::now()};
            epoll_event event{};
            event.events = EPOLLOUT | EPOLLIN;
            event.data.fd = fd;
            ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
        }
        const int count = ::epoll_wait(epoll, events, 256, 1);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            Query &query_ = open.at(fd);
            // After the query is sent, the write side is shut so the responder sees end of stream,
            // and the interest drops to EPOLLIN so writability no longer wakes the loop; the same
            // event may also carry readability, handled below.
            if ((events[i].events & EPOLLOUT) && !query_.sent) {
                if (::send(fd, query.data(), query.size(), MSG_NOSIGNAL) != ssize_t(query.size())) {
                    finish(fd, false);
                    continue;
                }
                query_.sent = true;
                ::shutdown(fd, SHUT_WR);
                epoll_event event{};
                event.events = EPOLLIN;
                event.data.fd = fd;
                ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
            }
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                // A query counts as answered only when the peer closes (read returns 0) after
                // exactly replyBytes bytes; a short reply, a long reply or a read error other than
                // EAGAIN fails it.
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) query_.received += size_t(n);
                else if (n == 0 || errno != EAGAIN) finish(fd, n == 0 && query_.received == replyBytes);
            }
        }
        // Queries without a reply in time count as failed.
        const auto late = Clock::now() - kReplyWait;
        // Overdue descriptors are gathered first because finish erases from the map being
        // iterated.
        std::vector<int> overdue;
        for (const auto &[fd, each] : open)
            if (each.started < late) overdue.push_back(fd);
        for (int fd : overdue) finish(fd, false);
    }
    ::close(epoll);
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        // These are nearest-rank picks on the sorted list: with 200 latencies p50 is element 100
        // and p99 is element 198, and the min keeps the index in range for very short lists.
        figures.p50Ms = latencies[latencies.size() / 2];
        figures.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        figures.maxMs = latencies.back();
    }
    return figures;
}

}  // namespace bench
