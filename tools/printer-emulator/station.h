// One printer's transport on the serving loop: its TCP port, where connections are served
// one at a time, each to its end (later ones wait in the backlog), or its pseudo-terminal.
// Every member but the constructor runs on the loop's thread.
#pragma once

#include <memory>
#include <string>

#include "tools/printer-emulator/connection.h"
#include "tools/printer-emulator/event_loop.h"
#include "tools/printer-emulator/pty_endpoint.h"
#include "tools/printer-emulator/stream_log.h"
#include "tools/printer-emulator/tcp_listener.h"

namespace emulator {

class Station : public EventLoop::Client {
public:
    // Opens the transport (it is served once open() has run on the loop). `log` may be null,
    // or shared by the printers of a fleet. Throws EmulatorError when it cannot be opened.
    Station(EventLoop &loop, const Options &options, uint16_t port, PrinterCore &core, const Language &language,
            std::shared_ptr<StreamLog> log);
    ~Station() override;

    std::string address() const { return address_; }
    uint16_t port() const { return port_; }

    void open();
    // Follows the printer's fault: refusing connections or not, babbling or not.
    void applySettings();
    // Stops serving and closes the transport; idempotent.
    void close();

    void onReady(int fd, uint32_t events) override;
    void onTimer() override;

private:
    void accept();
    void begin(int fd, Connection::Channel channel);
    void advance(bool readable, bool hangup);
    void finish(Connection::End end);
    void watchListener();
    std::unique_ptr<StreamLog::File> nextLogFile();

    EventLoop &loop_;
    PrinterCore &core_;
    const Language &language_;
    std::unique_ptr<TcpListener> tcp_;
    std::unique_ptr<PtyEndpoint> pty_;
    std::shared_ptr<StreamLog> log_;
    std::string address_;
    uint16_t port_ = 0;

    std::unique_ptr<StreamLog::File> logFile_;
    std::unique_ptr<Connection> connection_;
    int connectionFd_ = -1;
    int watchedListener_ = -1;
    bool connectionWatched_ = false;
    uint32_t watchedEvents_ = 0;
    bool closed_ = false;
};

}  // namespace emulator
