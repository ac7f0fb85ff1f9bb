/*
 * Opens the requested number of loopback listeners, reports their kernel-chosen ports through
 * portsFd, then serves replies forever from one epoll loop. Listeners and accepted clients share
 * one epoll set, and the listener set tells them apart: a ready listener is accepted, a ready
 * client is read. The ports are written before the loop starts, so the reader of portsFd has them
 * before any query can arrive.
 */
#include "bench/plain_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace bench {

void ServePlainReplies(size_t ports, const std::string &reply, int portsFd) {
    const int epoll = ::epoll_create1(0);
    std::unordered_set<int> listeners;
    std::string lines;
    for (size_t i = 0; i < ports; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // sin_port stays 0 from the value-initialised address, so bind lets the kernel pick a free
        // port, which getsockname then reads back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
            std::perror("plain responder");
            std::_Exit(1);
        }
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
        lines += std::to_string(ntohs(address.sin_port)) + "\n";
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
        listeners.insert(fd);
    }
    // All port lines go out in one write, and closing the descriptor lets the reader see its end
    // after the last line.
    if (::write(portsFd, lines.data(), lines.size()) != ssize_t(lines.size())) std::_Exit(1);
    ::close(portsFd);
    epoll_event events[256];
    char buffer[4096];
    while (true) {
        const int count = ::epoll_wait(epoll, events, 256, -1);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (listeners.contains(fd)) {
                const int client = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK);
                if (client < 0) continue;
                epoll_event event{};
                event.events = EPOLLIN;
                event.data.fd = client;
                ::epoll_ctl(epoll, EPOLL_CTL_ADD, client, &event);
                continue;
            }
            // Any bytes read get one whole fixed reply; a read of 0 (the client closed) or -1
            // removes the client from epoll and closes it.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                [[maybe_unused]] const ssize_t sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else {
                ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
                ::close(fd);
            }
        }
    }
}

}  // namespace bench
