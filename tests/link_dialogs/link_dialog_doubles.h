// Test doubles of the link dialogs: a recording owner for the dialog rules, devices whose
// answers a test sets, and ports to start from.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "link/communication/communication_exception.h"
#include "link/dialogs/link_dialog_context.h"

namespace link_dialog_tests {

using namespace printer_link;

inline std::string fieldOf(const char16_t (&field)[260]) { return FieldUtf8(field).value_or(""); }
inline std::string shortFieldOf(const char16_t (&field)[20]) { return FieldUtf8(field).value_or(""); }

template <size_t N>
void setField(char16_t (&field)[N], const std::string &text) {
    SetFieldText(field, Utf16FromUtf8(text).value());
}

inline tagPORTINFO portOfKind(int32_t kind) {
    tagPORTINFO port{};
    port.PortType = kind;
    port.BaudRate = 9600;
    port.DataSize = 8;
    return port;
}

inline tagPORTINFO networkPort(const std::string &address, int tcpPort) {
    tagPORTINFO port = portOfKind(kNetworkPrinter);
    setField(port.NetAddress, address);
    port.NetPort = tcpPort;
    return port;
}

// Records everything the rules ask of their window; the search answers what the test set.
class RecordingOwner : public LinkDialogOwner {
public:
    struct Search {
        int ipVersion;
        int netIPVersionOfPort;  // unused by the record; kept for clarity of the searched kind
        int32_t kind;
    };

    std::vector<int> messages;
    std::vector<std::string> texts;
    std::vector<int> searchedVersions;
    std::vector<std::pair<std::string, std::string>> storedChoices;
    std::vector<std::string> boundModules;
    std::vector<std::string> calls;  // "message 707", "store", "bind", in order
    NetworkSearchOutcome searchOutcome;
    bool storeSucceeds = true;
    bool bindSucceeds = true;

    void showMessage(int number) override {
        messages.push_back(number);
        calls.push_back("message " + std::to_string(number));
    }
    void showText(const std::string &text) override { texts.push_back(text); }
    NetworkSearchOutcome searchNetwork(const tagPORTINFO &, int ipVersion) override {
        searchedVersions.push_back(ipVersion);
        return searchOutcome;
    }
    bool storePrinterChoice(const std::string &language, printer_link::Memory memory) override {
        storedChoices.emplace_back(language, printer_link::MemoryName(memory));
        calls.push_back("store");
        return storeSucceeds;
    }
    bool bindModule(const std::string &language) override {
        boundModules.push_back(language);
        calls.push_back("bind");
        return bindSucceeds;
    }
};

// Devices whose answers the test sets; the port test records what it was handed.
struct FakeDevices {
    bool portOpens = true;
    bool usbThrows = false;
    std::string usbClassReply;
    int vendorDevices = 0;
    std::vector<InstalledPrinter> installed;
    std::vector<tagPORTINFO> testedPorts;
    std::vector<std::string> searchReply;
    bool searchFinds = true;
    std::vector<communication::SerialPortName> serialPorts;  // empty: the library's default

    LinkDevices devices() {
        LinkDevices devices;
        devices.testPort = [this](const tagPORTINFO &port) {
            testedPorts.push_back(port);
            return portOpens ? platform::Outcome{} : platform::Outcome(platform::Failure{"the port cannot be opened"});
        };
        devices.usbClassPrinters = [this] {
            if (usbThrows) throw CommunicationException(CommunicationError::DeviceNotFound, "no USB");
            return usbClassReply;
        };
        devices.vendorUsbDevices = [this] { return vendorDevices; };
        devices.installedPrinters = [this] { return installed; };
        if (!serialPorts.empty()) devices.serialPorts = [this] { return serialPorts; };
        devices.searchNetwork = [this](const tagPORTINFO &, int, SearchStatus &status) {
            status.NetFound = searchFinds ? 1 : 0;
            status.Done = 1;
            return searchReply;
        };
        return devices;
    }
};

}  // namespace link_dialog_tests
