// Emulated printers and a recording user interface for the transaction tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/port_info.h"
#include "modules/host/language_module.h"
#include "printer/download_ui.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace test_printers {

// The port info starts zeroed, so every field not set here is zero; the address defaults to
// loopback.
inline printer_link::tagPORTINFO netPort(uint16_t tcpPort, const std::u16string &address = u"127.0.0.1") {
    printer_link::tagPORTINFO port{};
    port.PortType = printer_link::kNetworkPrinter;
    printer_link::SetFieldText(port.NetAddress, address);
    port.NetPort = tcpPort;
    return port;
}

// Each byte of the path becomes one UTF-16 unit. The line is 9600 baud, 8 data bits and no flow
// control, which tests override through FlowControl.
inline printer_link::tagPORTINFO serialPort(const std::string &path) {
    printer_link::tagPORTINFO port{};
    port.PortType = printer_link::kSerialPort;
    printer_link::SetFieldText(port.COMPortName, std::u16string(path.begin(), path.end()));
    port.BaudRate = 9600;
    port.DataSize = 8;
    port.FlowControl = printer_link::kNoFlow;
    return port;
}

inline std::unique_ptr<kdx::LanguageModule> loadModule(const std::string &language) {
    // The module is loaded from the directory given by the KDX_TEST_APP_DIR macro.
    return std::make_unique<kdx::LanguageModule>(KDX_TEST_APP_DIR, language);
}

// FLASH defaults to 64 MiB (64 << 20), and no fault is injected unless one is passed.
inline std::unique_ptr<emulator::Printer> startPrinter(const std::string &language, uint64_t flash = 64 << 20,
                                                       emulator::Fault fault = {}) {
    emulator::Options options;
    options.language = language;
    options.flashBytes = flash;
    options.fault = fault;
    return std::make_unique<emulator::Printer>(options);
}

// Records every interaction instead of showing it, and answers download confirmations with agree.
class RecordingUi : public printer::LinkUi {
public:
    bool agree = true;
    int agreementsAsked = 0;
    std::vector<int> progress;
    std::vector<std::pair<int, printer::MessageKind>> messages;

    bool confirmDownload() override {
        ++agreementsAsked;
        return agree;
    }
    void showProgress(int percent) override { progress.push_back(percent); }
    std::vector<std::string> details;
    // messages and details grow together, so the same index pairs a message's number and kind with
    // its detail.
    void showMessage(int number, printer::MessageKind kind, const std::string &detail) override {
        messages.emplace_back(number, kind);
        details.push_back(detail);
    }
};

}  // namespace test_printers
