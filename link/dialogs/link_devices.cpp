/*
 * Builds LinkDevices::library by placing the communication library and spooler calls into the
 * struct's function slots. Each of the two USB helpers makes a temporary CCommunicationFactory
 * port of the kind it needs and queries it.
 */
#include "link/dialogs/link_dialog_context.h"
#include "link/dialogs/serial_page_model.h"

#include <array>
#include <cstring>

#include "link/communication/communication.h"
#include "link/transactions/transactions.h"

namespace printer_link {
namespace {

tagPORTINFO portOfKind(PortKind kind) {
    // Zero-initialised, so the kind is the only field the factory sees set.
    tagPORTINFO port{};
    port.PortType = kind;
    return port;
}

std::string enumerateUsbClassPrinters() {
    CCommunicationFactory factory;
    std::array<char, 1024> buffer{};
    factory.CreateFacory(portOfKind(kUsbClassPrinter))->EnumUSBClassPrinters(buffer.data(), buffer.size());
    // The buffer starts zeroed, and strnlen stops at the first NUL or at the buffer's end, so the
    // result never exceeds 1024 characters.
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

int CountVendorUsbDevices() {
    CCommunicationFactory factory;
    return factory.CreateFacory(portOfKind(kVendorUsbDevice))->GetOnlinePrinters();
}

}  // namespace

LinkDevices LinkDevices::library() {
    LinkDevices devices;
    devices.testPort = [](const tagPORTINFO &port) { return TestPort(port); };
    devices.usbClassPrinters = enumerateUsbClassPrinters;
    devices.vendorUsbDevices = CountVendorUsbDevices;
    devices.installedPrinters = ListInstalledPrinters;
    devices.serialPorts = [] { return communication::SerialPortNames(SerialPageModel::kNumberedPorts); };
    devices.searchNetwork = SearchNetworkPrinters;
    return devices;
}

}  // namespace printer_link
