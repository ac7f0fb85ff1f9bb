/*
 * Provides test-side clients of the emulated printer: a descriptor owner, a loopback TCP client
 * and a raw-mode terminal client, plus readers that collect replies under timeouts. The exchange
 * and delivery helpers synchronise with the printer through its counters of replies sent, streams
 * received and connections finished, polled with waitUntil before reading or returning. A test
 * therefore reads only after the printer has done the work it asked for. Every read waits through
 * poll first, so a silent peer costs a timeout rather than a hang.
 */
#include "tests/emulator/emulator_client.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace emulator_test {
namespace {

sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// send() keeps a closed peer from raising SIGPIPE; terminals take write().
void sendAll(int fd, std::string_view bytes) {
    // Loops because send may take only part of the bytes; EINTR retries the same slice, and any
    // other error throws.
    while (!bytes.empty()) {
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // ENOTSOCK means the descriptor is a terminal, so the same bytes go through write instead.
        if (n < 0 && errno == ENOTSOCK) n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("send: ") + std::strerror(errno));
        }
        bytes.remove_prefix(size_t(n));
    }
}

// True when there is data or a hangup, which poll reports even when not asked for; false on a
// timeout or a poll error.
bool readable(int fd, std::chrono::milliseconds wait) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, int(wait.count())) > 0;
}

}  // namespace

Fd::~Fd() { reset(); }

// Closes the current descriptor before taking the other one; the self-check stops reset from
// closing the very descriptor release would then hand back.
Fd &Fd::operator=(Fd &&other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

// Hands the descriptor to the caller without closing it and leaves this owner empty.
int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// When connect fails the constructor throws, and the fd_ member's destructor closes the socket.
TcpClient::TcpClient(uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address = loopback(port);
    if (::connect(fd_.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error(std::string("connect: ") + std::strerror(errno));
}

void TcpClient::send(std::string_view bytes) { sendAll(fd_.get(), bytes); }

// The printer sees the end of the stream while replies can still be read on this socket.
void TcpClient::shutdownWrite() { ::shutdown(fd_.get(), SHUT_WR); }

// Gives 0 when something accepts the connection, or the errno, such as ECONNREFUSED when nothing
// listens; the socket is closed on return either way.
int connectError(uint16_t port) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopback(port);
    return ::connect(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ? 0 : errno;
}

// Raw mode passes bytes unchanged, with no echo, line editing or character translation.
TerminalClient::TerminalClient(const std::string &path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (fd_.get() < 0) throw std::runtime_error("open " + path + ": " + std::strerror(errno));
    termios settings{};
    ::tcgetattr(fd_.get(), &settings);
    cfmakeraw(&settings);
    ::tcsetattr(fd_.get(), TCSANOW, &settings);
}

void TerminalClient::send(std::string_view bytes) { sendAll(fd_.get(), bytes); }

// `first` bounds the wait for the first bytes and `idle` bounds each later gap; with 2 s and 50
// ms, a reply that pauses for 50 ms ends there. Reading also stops at `limit` bytes, end of file
// or an error.
std::string readReply(int fd, std::chrono::milliseconds first, std::chrono::milliseconds idle, size_t limit) {
    std::string bytes;
    char buffer[4096];
    std::chrono::milliseconds wait = first;
    while (bytes.size() < limit && readable(fd, wait)) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n <= 0) break;
        bytes.append(buffer, size_t(n));
        wait = idle;
    }
    return bytes;
}

// True only if neither data nor a close arrives within `wait`.
bool staysQuiet(int fd, std::chrono::milliseconds wait) { return !readable(fd, wait); }

// The time left is recomputed on each turn, so many small reads cannot stretch the total past
// `wait`; `closed` is true on an orderly end (0) or a reset.
Closing readUntilClosed(int fd, std::chrono::milliseconds wait) {
    Closing result;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readable(fd, left)) return result;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            result.bytes.append(buffer, size_t(n));
            continue;
        }
        result.closed = n == 0 || errno == ECONNRESET;
        return result;
    }
}

// The count is taken before sending, so only replies to this query are counted; when they do not
// all come within 5 s, the result is empty without any read.
std::string exchange(emulator::Printer &printer, int fd, std::string_view query, size_t replies) {
    const size_t before = printer.repliesSent();
    sendAll(fd, query);
    if (!printer.waitUntil([&] { return printer.repliesSent() >= before + replies; }, 5s)) return {};
    return readReply(fd, 3s, 20ms);
}

std::string exchange(emulator::Printer &printer, TcpClient &client, std::string_view query, size_t replies) {
    return exchange(printer, client.fd(), query, replies);
}

std::string query(emulator::Printer &printer, std::string_view bytes, size_t replies) {
    TcpClient client(printer.port());
    return exchange(printer, client, bytes, replies);
}

// Counts the bytes of every stream received so far, across all connections.
size_t receivedBytes(const emulator::Printer &printer) {
    size_t total = 0;
    for (const std::string &stream : printer.receivedStreams()) total += stream.size();
    return total;
}

// The block closes the client, so the printer sees this connection end before the wait below.
void deliver(emulator::Printer &printer, std::string_view bytes) {
    const size_t streamsBefore = printer.receivedStreams().size();
    {
        TcpClient client(printer.port());
        client.send(bytes);
    }
    // The printer serves one connection at a time, to its end: once every connection it took,
    // this one included, is finished, every command in it has been applied.
    printer.waitUntil(
        [&] {
            const size_t streams = printer.receivedStreams().size();
            return streams > streamsBefore && printer.finishedConnections() == streams;
        },
        5s);
}

void sendInPieces(emulator::Printer &printer, TcpClient &client, std::string_view bytes) {
    // Piece sizes cycle through the table, so 20 bytes go as 1, 2, 3, 5, 8 and a final 1; after
    // each piece the loop waits until the printer has counted it, so the next piece is sent only
    // after this one was taken in.
    static constexpr size_t kSizes[] = {1, 2, 3, 5, 8, 13, 1, 64};
    size_t piece = 0;
    while (!bytes.empty()) {
        const size_t size = std::min(kSizes[piece++ % std::size(kSizes)], bytes.size());
        const size_t expected = receivedBytes(printer) + size;
        client.send(bytes.substr(0, size));
        printer.waitUntil([&] { return receivedBytes(printer) >= expected; }, 5s);
        bytes.remove_prefix(size);
    }
}

}  // namespace emulator_test
