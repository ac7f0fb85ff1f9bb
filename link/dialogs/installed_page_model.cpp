/*
 * Backs the installed-printer page. It lists only the printers whose driver IsMakerDriver accepts,
 * and keeps copy_.port's kind and DriverPrinterName matched to the selected entry. A
 * NetworkAddressModel over the same copy covers the network-printer choice. The check box sets
 * networkPrinter_, the address model's active state and the port kind together.
 */
#include "link/dialogs/installed_page_model.h"

#include "link/dialogs/field_text.h"

namespace printer_link {
namespace {

// The printer the command line named: the entry of that name, else the first that begins
// with it (the list's own search), else the first entry.
int namedPrinter(const ListControl &printers, const std::string &name) {
    // For example, a name "AB" with no exact entry but an entry "ABC" finds "ABC" by prefix. An
    // empty name skips the prefix search, and a failed search falls back to position 0.
    int position = printers.find(name);
    if (position < 0 && !name.empty()) position = printers.findPrefix(name);
    return position < 0 ? 0 : position;
}

}  // namespace

InstalledPageModel::InstalledPageModel(LinkDialogCopy &copy, LinkDialogOwner &owner, const LinkDevices &devices)
    : copy_(copy), devices_(devices), address_(copy, owner) {}

void InstalledPageModel::fill() {
    tagPORTINFO &port = copy_.port;
    // The kind is remembered before the list sets kSpoolerPrinter, so a network printer gets its
    // kind back after the printer name has been stored.
    const bool wasNetworkPrinter = port.PortType == kNetworkPrinter;
    networkPrinter_ = wasNetworkPrinter;

    std::vector<std::string> names;
    for (const InstalledPrinter &printer : devices_.installedPrinters())
        if (IsMakerDriver(printer.driver)) names.push_back(printer.name);
    printers_.fill(std::move(names));
    // With no maker printers, the copy's kind and printer name stay as they were.
    if (!printers_.entries.empty()) {
        port.PortType = kSpoolerPrinter;
        printers_.select(copy_.startedWithParameters ? namedPrinter(printers_, FieldString(port.DriverPrinterName)) : 0);
        StoreFieldString(port.DriverPrinterName, printers_.text);
    }
    if (wasNetworkPrinter) {
        port.PortType = kNetworkPrinter;
        address_.setUp();
    }
    address_.setActive(networkPrinter_);
}

void InstalledPageModel::choosePrinter(int position) {
    if (!printers_.has(position)) return;
    printers_.select(position);
    copy_.port.PortType = kSpoolerPrinter;
    StoreFieldString(copy_.port.DriverPrinterName, printers_.text);
}

void InstalledPageModel::setNetworkPrinter(bool ticked) {
    networkPrinter_ = ticked;
    address_.setActive(ticked);
    if (ticked) {
        copy_.port.PortType = kNetworkPrinter;
        // Only ticking resets the port field; clearing the box just switches the kind back.
        address_.resetPortIfOutOfRange();
    } else {
        copy_.port.PortType = kSpoolerPrinter;
    }
}

void InstalledPageModel::collect() {
    address_.collect();
    SetFieldText(copy_.port.DriverPrinterName, u"");
}

}  // namespace printer_link
