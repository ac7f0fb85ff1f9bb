// What the link settings dialog and its pages share: the dialog's copy of the link state, the
// window around the rules, and the devices they list and test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/communication/serial_port_names.h"
#include "link/memory.h"
#include "link/port_info.h"
#include "link/spooler/installed_printers.h"
#include "platform/result.h"
#include "link/transactions/search_status.h"

namespace printer_link {

// IP versions as the network search and the process-wide link state number them.
inline constexpr int kIpv4 = 2;
inline constexpr int kIpv6 = 3;
inline constexpr int kNoIpVersion = -1;
// A search of IPv4, then IPv6, into one list (the monitor's network page).
inline constexpr int kEveryIpVersion = 0;

// The dialog's working copy. The pages edit it; the owner takes it over only after OK.
struct LinkDialogCopy {
    tagPORTINFO port{};
    int netIPVersion = kNoIpVersion;  // the IP version of the chosen network address
    bool startedWithParameters = false;
};

struct NetworkSearchOutcome {
    bool found = false;                  // the search reported at least one address
    std::vector<std::string> addresses;  // in the order found
};

// The window around the rules: it shows messages, runs the network search with its progress,
// and makes a confirmed printer choice current.
class LinkDialogOwner {
public:
    virtual ~LinkDialogOwner() = default;

    virtual void showMessage(int number) = 0;
    // A numbered failure with the cause that the library reported; windows show the cause as
    // the message's detail.
    virtual void showFailure(int number, const std::string & /*cause*/) { showMessage(number); }
    virtual void showText(const std::string &text) = 0;

    // Searches for network printers of ipVersion (kIpv4, kIpv6 or kEveryIpVersion); returns
    // when the search is over.
    virtual NetworkSearchOutcome searchNetwork(const tagPORTINFO &port, int ipVersion) = 0;

    // Makes the command language and memory type current and stores them; false when they
    // could not be stored.
    virtual bool storePrinterChoice(const std::string &language, Memory memory) = 0;

    // Binds the language module of language; false when it cannot be bound.
    virtual bool bindModule(const std::string &language) = 0;
};

// The devices the pages list and the port test. Each may throw CommunicationException.
struct LinkDevices {
    std::function<platform::Outcome(const tagPORTINFO &)> testPort;
    std::function<std::string()> usbClassPrinters;  // names, each ended by "@"
    std::function<int()> vendorUsbDevices;          // devices on the maker's USB interface
    std::function<std::vector<InstalledPrinter>()> installedPrinters;
    // The serial ports by name with their device files, the plugged-in USB adapters last.
    std::function<std::vector<communication::SerialPortName>()> serialPorts;
    // The network search of ipVersion; sets status.NetFound, then status.Done. It runs on a
    // worker thread of the search dialog and must not touch any widget.
    std::function<std::vector<std::string>(const tagPORTINFO &, int ipVersion, SearchStatus &status)> searchNetwork;

    // The communication library and the print spooler.
    static LinkDevices library();
};

}  // namespace printer_link
