/*
 * Ties one printer's transport to the event loop. The constructor opens a TCP listener or a
 * pseudo-terminal, open() starts serving, and from then on the loop calls onReady and onTimer. On
 * TCP the listener is watched only while no connection is live and the station is open: accept
 * hands each client to begin, which wraps it in a Connection and drives it through advance until
 * it reports an End, and finish then closes it and watches the listener again. A pseudo-terminal
 * is a single connection for the station's whole life.
 */
#include "tools/printer-emulator/station.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emulator {
namespace {

// Closes a connection with a reset instead of an orderly close, as a printer that drops it.
void abortConnection(int fd) {
    // An enabled linger of zero seconds makes close() discard unsent data and send a reset to the
    // client.
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
}

}  // namespace

Station::Station(EventLoop &loop, const Options &options, uint16_t port, PrinterCore &core, const Language &language,
                 std::shared_ptr<StreamLog> log)
    : loop_(loop), core_(core), language_(language), log_(std::move(log)) {
    if (options.transport == Options::Transport::Tcp)
        tcp_ = std::make_unique<TcpListener>(options.host, port, options.fault.kind == Fault::Kind::Refuse);
    else
        pty_ = std::make_unique<PtyEndpoint>();
    address_ = tcp_ ? tcp_->address() : pty_->path();
    port_ = tcp_ ? tcp_->port() : 0;
}

Station::~Station() { close(); }

void Station::open() {
    if (pty_) begin(pty_->master(), Connection::Channel::Terminal);
    else watchListener();
}

std::unique_ptr<StreamLog::File> Station::nextLogFile() {
    // With no log the stream is not saved; a file that cannot be made becomes a rejection, and the
    // connection is still served, unlogged.
    if (!log_) return nullptr;
    try {
        return log_->next();
    } catch (const EmulatorError &error) {
        core_.reject("", error.what());
        return nullptr;
    }
}

void Station::watchListener() {
    // -1 whenever there is no TCP listener, a connection is live or the station is closed, so the
    // listener is forgotten in those cases and watched again otherwise.
    const int fd = tcp_ && !connection_ && !closed_ ? tcp_->listeningFd() : -1;
    if (fd == watchedListener_) return;
    if (watchedListener_ >= 0) loop_.forget(watchedListener_);
    watchedListener_ = fd;
    if (fd >= 0) loop_.watch(fd, EPOLLIN, *this);
}

void Station::applySettings() {
    if (closed_) return;
    if (tcp_) {
        // A listening socket that stops listening is replaced: forget it first.
        if (watchedListener_ >= 0) loop_.forget(watchedListener_);
        watchedListener_ = -1;
        try {
            tcp_->setRefusing(core_.fault().kind == Fault::Kind::Refuse);
        } catch (const EmulatorError &error) {
            core_.reject("", std::string("the listener could not follow the fault: ") + error.what());
        }
        watchListener();
    }
    // A live connection is re-run at once so that a new fault, such as babbling, takes effect
    // without waiting for input.
    if (connection_) advance(false, false);
}

void Station::onReady(int fd, uint32_t events) {
    if (fd == watchedListener_) accept();
    else if (fd == connectionFd_ && connection_)
        advance((events & EPOLLIN) != 0, (events & (EPOLLHUP | EPOLLERR)) != 0);
}

void Station::onTimer() {
    if (connection_) advance(false, false);
}

void Station::accept() {
    const int client = tcp_->accept();
    if (client < 0) return;
    begin(client, Connection::Channel::Socket);
}

void Station::begin(int fd, Connection::Channel channel) {
    logFile_ = nextLogFile();
    connection_ = std::make_unique<Connection>(fd, channel, core_, language_, logFile_.get());
    connectionFd_ = fd;
    connectionWatched_ = false;
    watchListener();  // no other connection is taken while this one lasts
    advance(false, false);  // a fault may act at once: drop at connect, babble
}

void Station::advance(bool readable, bool hangup) {
    // Once the connection reports its end, nothing is watched for it any more.
    if (const std::optional<Connection::End> end = connection_->advance(readable, hangup)) return finish(*end);
    const Connection::Interest interest = connection_->interest();
    // Watched for neither, the descriptor still reports a hang-up or an error.
    const uint32_t events = (interest.read ? EPOLLIN : 0u) | (interest.write ? EPOLLOUT : 0u);
    // The descriptor is re-registered only when first seen or when the wanted events change, not
    // on every step.
    if (!connectionWatched_ || events != watchedEvents_) {
        loop_.watch(connectionFd_, events, *this);
        watchedEvents_ = events;
        connectionWatched_ = true;
    }
    // The connection's wake-up time drives faults that act on time, such as a slow reply or a
    // hold-off.
    loop_.setTimer(*this, interest.wakeAt);
}

void Station::finish(Connection::End end) {
    loop_.forget(connectionFd_);
    loop_.forgetTimer(*this);
    connection_.reset();
    logFile_.reset();
    // The master descriptor belongs to PtyEndpoint and is not closed here, and a terminal is not
    // counted as a finished connection.
    if (pty_) {
        // The terminal failed: the printer stays, silent, until it is stopped.
        connectionFd_ = -1;
        return;
    }
    // A dropped connection is reset; every other end is an orderly close before the listener is
    // watched again.
    if (end == Connection::End::Dropped) abortConnection(connectionFd_);
    else ::close(connectionFd_);
    connectionFd_ = -1;
    core_.connectionFinished();
    watchListener();
}

// closed_ is set first so that watchListener below sees it and forgets the listener before tcp_ is
// reset and closes its socket.
void Station::close() {
    if (closed_) return;
    closed_ = true;
    if (connection_) {
        loop_.forget(connectionFd_);
        connection_.reset();
        logFile_.reset();
        if (tcp_) {
            ::close(connectionFd_);
            core_.connectionFinished();
        }
        connectionFd_ = -1;
    }
    loop_.forgetTimer(*this);
    watchListener();
    tcp_.reset();
    pty_.reset();
}

}  // namespace emulator
