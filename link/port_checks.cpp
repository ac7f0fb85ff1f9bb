/*
 * Checks a port description and returns its first problem as an English sentence, or an empty
 * string when none is found. PortSettingsProblem() dispatches on the port kind. Each helper
 * returns an empty string for a pass, so the first non-empty text decides the result.
 */
#include "link/port_checks.h"

#include "link/serial_speeds.h"
#include "platform/text_codec.h"

namespace printer_link {
namespace {

std::string outside(const char *what, int32_t value, int32_t low, int32_t high) {
    // Both bounds are inclusive. For example, outside("the TCP port", 0, 1, 65535) gives "the TCP
    // port 0 is not between 1 and 65535".
    if (value >= low && value <= high) return {};
    return std::string(what) + " " + std::to_string(value) + " is not between " + std::to_string(low) + " and " +
           std::to_string(high);
}

template <size_t N>
std::string empty(const char *what, const char16_t (&field)[N]) {
    return FieldText(field).empty() ? std::string("no ") + what + " is given" : std::string();
}

// A numbered port ("COM3", "com3": the prefix and a number from 1) or a device path.
template <size_t N>
std::string nameProblem(const char *what, const char16_t (&field)[N], std::u16string_view prefix) {
    const std::u16string_view name = FieldText(field);
    // An empty name is left for empty() to report, and a name starting with '/' passes as a device
    // path.
    if (name.empty() || name.front() == u'/') return {};
    bool numbered = name.size() > prefix.size() && name[prefix.size()] >= u'1' && name[prefix.size()] <= u'9';
    // Clearing bit 0x20 folds ASCII lowercase to uppercase, so "com3" matches the prefix "COM".
    // "COM10" passes, while "COM0" (first digit not 1 to 9) and "COMx" fail.
    for (size_t i = 0; numbered && i < prefix.size(); ++i) numbered = (name[i] & ~0x20) == prefix[i];  // any case
    for (size_t i = prefix.size(); numbered && i < name.size(); ++i) numbered = name[i] >= u'0' && name[i] <= u'9';
    if (numbered) return {};
    const std::string shown = platform::ToUtf8(prefix);
    return "'" + platform::ToUtf8(name) + "' is not a " + what + " (" + shown + "1, " + shown + "2, ... or a device path)";
}

std::string speedProblem(int32_t speed) {
    if (IsSerialSpeed(speed)) return {};
    return std::to_string(speed) + " bits per second is not a speed a serial port can be set to (" +
           std::to_string(kSerialSpeeds.front()) + " to " + std::to_string(kSerialSpeeds.back()) +
           ": 9600, 19200, 38400, 57600, 115200, ...)";
}

std::string serialProblem(const tagPORTINFO &port) {
    // Every text is built before the loop, but only the first non-empty one is returned in this
    // order, so a missing name hides a bad speed.
    for (std::string problem : {empty("serial port", port.COMPortName),
                                nameProblem("serial port", port.COMPortName, u"COM"), speedProblem(port.BaudRate),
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
    case kParallelPort: {
        const std::string missing = empty("parallel port", port.LPTPortName);
        // The form of the name is checked only when a name is present, so an empty one reports
        // just the missing name.
        return missing.empty() ? nameProblem("parallel port", port.LPTPortName, u"LPT") : missing;
    }
    case kUsbClassPrinter: return empty("USB printer", port.USBClassName);
    case kVendorUsbDevice: return port.USBAPIIndex >= 0 ? std::string() : "USB device numbers count from 0";
    case kSpoolerSendOnly:
    case kSpoolerPrinter: return empty("installed printer", port.DriverPrinterName);
    case kNetworkPrinter: {
        const std::string address = empty("network address", port.NetAddress);
        // The TCP port is checked only once an address is given.
        return address.empty() ? outside("the TCP port", port.NetPort, 1, 65535) : address;
    }
    }
    // Any port kind that the switch does not name reaches this text.
    return "port kind " + std::to_string(port.PortType) + " is not one of 1 to 7";
}

}  // namespace printer_link
