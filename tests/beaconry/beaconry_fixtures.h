// Printers and rows for Beaconry's tests: emulated printers on loopback sockets and
// pseudo-terminals, the port choices that reach them, and waiting for a row's state.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "beaconry/core/monitor.h"
#include "beaconry/core/printer_parameters.h"
#include "tests/link/support/temp_dir.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace beaconry_test {

using namespace std::chrono_literals;
using beaconry::Clock;

// The language's record with a default port switched to the network type, the address (loopback
// unless given) and the TCP port.
inline beaconry::PortChoice networkChoice(const std::string &language, int tcpPort, const std::u16string &address = u"127.0.0.1") {
    beaconry::PortChoice choice{printer::FindLanguage(language), beaconry::DefaultPort()};
    choice.port.PortType = printer_link::kNetworkPrinter;
    printer_link::SetFieldText(choice.port.NetAddress, address);
    choice.port.NetPort = tcpPort;
    return choice;
}

inline beaconry::PortChoice serialChoice(const std::string &language, const std::string &device) {
    // The device path is widened char by char into the port record's name field; a false return
    // from SetFieldText means it did not fit.
    beaconry::PortChoice choice{printer::FindLanguage(language), beaconry::DefaultPort()};
    if (!printer_link::SetFieldText(choice.port.COMPortName, std::u16string(device.begin(), device.end())))
        throw std::runtime_error("the serial port name " + device + " is too long for the record");
    choice.port.FlowControl = printer_link::kNoFlow;
    return choice;
}

inline std::unique_ptr<emulator::Printer> startPrinter(const std::string &language, const std::string &state = "ready",
                                                       emulator::Options::Transport transport = emulator::Options::Transport::Tcp,
                                                       const std::string &fault = "none") {
    emulator::Options options;
    options.language = language;
    options.transport = transport;
    // State and fault are the emulator's own names, parsed here, such as "paper-out" or
    // "slow=600ms".
    options.state = emulator::PrinterState::parse(state);
    options.fault = emulator::Fault::parse(fault);
    return std::make_unique<emulator::Printer>(options);
}

// Checks the condition every 5 ms. It is true as soon as the condition holds, and false once the
// timeout has passed with the condition still false. Even a zero timeout checks the condition
// once.
inline bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Waits until the row is in `state` (any state but pending when none is given); the row then.
inline std::optional<beaconry::RowView> waitForState(const beaconry::Roster &roster, beaconry::RowId id,
                                                     std::optional<beaconry::StateKind> state = std::nullopt,
                                                     std::chrono::milliseconds timeout = 4s) {
    std::optional<beaconry::RowView> row;
    // waitFor's result is ignored: after a timeout, the row from the last check is returned in
    // whatever state it had, so callers compare its state themselves. An empty optional means the
    // last check found no such row.
    waitFor([&] {
        row = roster.row(id);
        return row && (state ? row->state == *state : row->state != beaconry::StateKind::Pending);
    }, timeout);
    return row;
}

}  // namespace beaconry_test

