/*
 * Serves the rendered metrics over HTTP from one background thread. Listen resolves the address,
 * binds the first usable socket and hands it to Serving. Serving's thread polls an eventfd for
 * stop, the listener and every client, reads each client's request head, answers once and closes.
 * The render callback runs on that thread for each GET or HEAD of /metrics or /. Destroying the
 * server signals the eventfd and joins the thread before any descriptor is closed.
 */
#include "beaconry/core/metrics_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace beaconry {
namespace {

using Clock = std::chrono::steady_clock;

// A client that sends nothing useful for this long is dropped.
constexpr std::chrono::seconds kClientTimeout{5};
// Connections beyond this many are accepted and closed at once, so the poll set cannot grow
// without bound.
constexpr std::size_t kMaxClients = 64;

std::string response(int status, const char *reason, const std::string &type, const std::string &body) {
    // Every answer closes the connection and states the body length, so the client knows where the
    // body ends.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Formats the bound address numerically, with IPv6 in brackets, so that a requested port 0 shows
// the port actually chosen.
std::string numericName(const sockaddr_storage &address) {
    char host[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, host, sizeof host);
        return "[" + std::string(host) + "]:" + std::to_string(ntohs(v6.sin6_port));
    }
    const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(v4.sin_port));
}

// Sends everything, giving up when the client takes nothing for a while.
void sendAll(int fd, const std::string &data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. MSG_DONTWAIT makes a full buffer
        // return EAGAIN, after which up to two seconds are spent waiting for room before giving
        // up.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, 2000) <= 0) return;
    }
}

}  // namespace

class MetricsServer::Serving {
public:
    Serving(int listener, std::function<std::string()> render) : listener_(listener), render_(std::move(render)) {
        stop_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        thread_ = std::thread([this] { run(); });
    }

    ~Serving() {
        const std::uint64_t one = 1;
        // Any write makes the eventfd readable, which run() takes as the signal to return; the
        // join must come before closing the descriptors that thread polls.
        [[maybe_unused]] ssize_t n = ::write(stop_, &one, sizeof one);
        thread_.join();
        for (Client &client : clients_) ::close(client.fd);
        ::close(listener_);
        ::close(stop_);
    }

private:
    struct Client {
        int fd;
        std::string received;
        Clock::time_point since;
    };

    void run() {
        for (;;) {
            // Entries 0 and 1 are the stop eventfd and the listener, so client i is entry i + 2.
            std::vector<pollfd> entries{{stop_, POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Client &client : clients_) entries.push_back({client.fd, POLLIN, 0});
            if (::poll(entries.data(), entries.size(), 1000) < 0 && errno != EINTR) return;
            if (entries[0].revents) return;
            const auto now = Clock::now();
            // Clients are walked from the back, so erasing one in drop() does not shift those not
            // yet visited.
            for (std::size_t i = clients_.size(); i-- > 0;) {
                if (entries[i + 2].revents) serve(i);
                else if (now - clients_[i].since > kClientTimeout) drop(i);
            }
            // New connections are taken after the client loop, because entries only cover the
            // clients present when poll began.
            if (entries[1].revents & POLLIN) accept(now);
        }
    }

    void accept(Clock::time_point now) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (clients_.size() >= kMaxClients) {
            ::close(fd);
            return;
        }
        clients_.push_back({fd, {}, now});
    }

    void drop(std::size_t i) {
        ::close(clients_[i].fd);
        clients_.erase(clients_.begin() + std::ptrdiff_t(i));
    }

    void serve(std::size_t i) {
        Client &client = clients_[i];
        char buffer[2048];
        const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) {
            // EAGAIN and EINTR keep the client waiting; end of stream or any other error drops it.
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) drop(i);
            return;
        }
        client.received.append(buffer, std::size_t(n));
        // The size is checked before completeness, so a head beyond kMaxRequestHead bytes is
        // refused with 431 even when it is whole.
        if (client.received.size() > kMaxRequestHead) {
            sendAll(client.fd, response(431, "Request Header Fields Too Large", "text/plain", "request head too large\n"));
            return drop(i);
        }
        if (!RequestHeadComplete(client.received)) return;
        sendAll(client.fd, answer(client.received));
        drop(i);
    }

    std::string answer(const std::string &head) {
        const std::optional<HttpRequest> request = ParseRequestHead(head);
        if (!request) return response(400, "Bad Request", "text/plain", "bad request\n");
        if (request->method != "GET" && request->method != "HEAD")
            return response(405, "Method Not Allowed", "text/plain", "only GET\n");
        if (request->path != "/metrics" && request->path != "/")
            return response(404, "Not Found", "text/plain", "the metrics are at /metrics\n");
        std::string reply = response(200, "OK", "text/plain; version=0.0.4; charset=utf-8", render_());
        // HEAD keeps the status line and headers, including the body's Content-Length, but cuts
        // everything after the empty line.
        if (request->method == "HEAD") reply.resize(reply.find("\r\n\r\n") + 4);
        return reply;
    }

    int listener_;
    int stop_ = -1;
    std::function<std::string()> render_;
    std::vector<Client> clients_;
    std::thread thread_;
};

platform::Result<std::unique_ptr<MetricsServer>> MetricsServer::Listen(const ListenAddress &address,
                                                                       std::function<std::string()> render) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const std::string port = std::to_string(address.port);
    // An empty host passes null, which with AI_PASSIVE yields the wildcard addresses;
    // AI_NUMERICSERV stops the port from being looked up as a service name.
    if (int error = ::getaddrinfo(address.host.empty() ? nullptr : address.host.c_str(), port.c_str(), &hints, &found))
        return platform::Failure{"cannot serve metrics on \"" + address.host + "\": " + ::gai_strerror(error)};
    std::string cause = "no address";
    int listener = -1;
    // The first address that both binds and listens is used; cause keeps the last failure for the
    // error message.
    for (addrinfo *entry = found; entry && listener < 0; entry = entry->ai_next) {
        const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, entry->ai_addr, entry->ai_addrlen) == 0 && ::listen(fd, 16) == 0) {
            listener = fd;
        } else {
            cause = std::strerror(errno);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listener < 0)
        return platform::Failure{"cannot serve metrics on " + address.host + ":" + port + ": " + cause};
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&bound), &size);
    std::unique_ptr<MetricsServer> server(new MetricsServer());
    server->address_ = numericName(bound);
    server->serving_ = std::make_unique<Serving>(listener, std::move(render));
    return server;
}

MetricsServer::~MetricsServer() = default;

}  // namespace beaconry
