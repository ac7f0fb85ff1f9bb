#include "link/port_checks.h"

namespace printer_link {
namespace {

std::string outside(const char *what, int32_t value, int32_t low, int32_t high) {
    if (value >= low && value <= high) return {};
    return std::string(what) + " " + std::to_string(value) + " is not between " + std::to_string(low) + " and " +
           std::to_string(high);
}

template <size_t N>
std::string empty(const char *what, const char16_t (&field)[N]) {
    return FieldText(field).empty() ? std::string("no ") + what + " is given" : std::string();
}

std::string serialProblem(const tagPORTINFO &port) {
    for (std::string problem : {empty("serial port", port.COMPortName),
                                port.BaudRate > 0 ? std::string() : "the speed must be a positive number",
                                outside("the data bit count", port.DataSize, 5, 8),
                                outside("the stop-bit code", port.StopBits, kOneStopBit, kTwoStopBits),
                                outside("the parity code", port.ParityBits, kNoParity, kSpaceParity),
                                outside("the flow-control code", port.FlowControl, kDtrDsrFlow, kNoFlow)})
        if (!problem.empty()) return problem;
    return {};
}

}  // namespace

std::string PortSettingsProblem(const tagPORTINFO &port) {
    switch (port.PortType) {
    case kSerialPort: return serialProblem(port);
    case kParallelPort: return empty("parallel port", port.LPTPortName);
    case kUsbClassPrinter: return empty("USB printer", port.USBClassName);
    case kVendorUsbDevice: return port.USBAPIIndex >= 0 ? std::string() : "USB device numbers count from 0";
    case kSpoolerSendOnly:
    case kSpoolerPrinter: return empty("installed printer", port.DriverPrinterName);
    case kNetworkPrinter: {
        const std::string address = empty("network address", port.NetAddress);
        return address.empty() ? outside("the TCP port", port.NetPort, 1, 65535) : address;
    }
    }
    return "port kind " + std::to_string(port.PortType) + " is not one of 1 to 7";
}

}  // namespace printer_link
