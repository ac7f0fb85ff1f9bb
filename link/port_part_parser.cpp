/*
 * Turns the port part of a command line into a filled-in copy of a tagPORTINFO and, when that
 * fails, into a message that quotes what was typed. ParsePortPart splits off the keyword at the
 * first comma and dispatches to a per-kind reader. It writes only that kind's fields and PortType.
 * PortPartProblem first reruns ParsePortPart on a zeroed record and only diagnoses text the parser
 * refused, so the two must keep the same rules.
 */
#include "link/port_part_parser.h"

#include <array>
#include <string>

#include "platform/text_codec.h"

namespace printer_link {
namespace {

// Splits off the text before the next ","; nothing when there is no ",".
std::optional<std::u16string_view> nextField(std::u16string_view &rest) {
    // An empty field is allowed: "COM,,9600" gives "" as the first field. Only a missing comma
    // fails.
    size_t comma = rest.find(u',');
    if (comma == std::u16string_view::npos) return std::nullopt;
    std::u16string_view field = rest.substr(0, comma);
    // Advances the caller's view past the comma, so repeated calls walk the fields in order.
    rest.remove_prefix(comma + 1);
    return field;
}

bool startsWithDigit(std::u16string_view text) { return !text.empty() && text.front() >= u'0' && text.front() <= u'9'; }

// "COM" + number. The number may come with its prefix in any case ("COM3", "com3"), as users
// write port names; a device path, or text that is no number at all, is kept as it was typed
// (the port checks then name it).
std::u16string portName(std::u16string_view prefix, std::u16string_view text) {
    // The prefix counts only when at least one character follows it and that character is a digit.
    // So "COM" alone or "COMx" is not treated as prefixed.
    bool prefixed = text.size() > prefix.size() && startsWithDigit(text.substr(prefix.size()));
    // Clearing bit 0x20 maps ASCII lower case onto upper case ('c' 0x63 to 'C' 0x43). The prefix
    // arguments are upper case, so "com3" becomes "3" and then "COM3".
    for (size_t i = 0; prefixed && i < prefix.size(); ++i) prefixed = (text[i] & ~0x20) == prefix[i];
    if (prefixed) text.remove_prefix(prefix.size());
    // Text that starts with anything but a digit, such as "/dev/ttyUSB0", is returned as typed.
    // Empty text falls through and yields the bare prefix.
    if (!prefixed && !text.empty() && !startsWithDigit(text)) return std::u16string(text);
    return std::u16string(prefix) + std::u16string(text);
}

bool parseSerial(std::u16string_view rest, tagPORTINFO &port) {
    std::array<std::u16string_view, 6> fields;
    // Five fields must end in a comma; the sixth is the whole remainder. Extra commas land in the
    // flow field, where DecimalValue stops at the first comma ("1,2" reads as 1).
    for (size_t i = 0; i < 5; ++i) {
        std::optional<std::u16string_view> field = nextField(rest);
        if (!field) return false;
        fields[i] = *field;
    }
    fields[5] = rest;
    // Only the name can make a serial port part fail, and only when it holds more than 19 units.
    if (!SetFieldText(port.COMPortName, portName(u"COM", fields[0]))) return false;
    port.PortType = kSerialPort;
    port.BaudRate = DecimalValue(fields[1]);
    port.DataSize = DecimalValue(fields[2]);
    port.StopBits = DecimalValue(fields[3]);
    port.ParityBits = DecimalValue(fields[4]);
    port.FlowControl = DecimalValue(fields[5]);
    return true;
}

bool parseNetwork(std::u16string_view rest, ParsedPortPart &parsed) {
    std::optional<std::u16string_view> address = nextField(rest);
    if (!address || !SetFieldText(parsed.port.NetAddress, *address)) return false;
    parsed.port.PortType = kNetworkPrinter;
    parsed.port.NetPort = DecimalValue(rest);
    parsed.netIPVersion = address->size() > 15 ? 3 : 2;
    return true;
}

}  // namespace

std::optional<ParsedPortPart> ParsePortPart(std::u16string_view text, const tagPORTINFO &current) {
    // Starting from current keeps every field that the keyword does not touch.
    ParsedPortPart parsed{current, std::nullopt};
    tagPORTINFO &port = parsed.port;
    std::optional<std::u16string_view> keyword = nextField(text);
    if (!keyword) return std::nullopt;

    bool ok = false;
    if (*keyword == u"COM") {
        ok = parseSerial(text, port);
    } else if (*keyword == u"LPT") {
        ok = SetFieldText(port.LPTPortName, portName(u"LPT", text));
        // PortType is written even when the name was refused; a refused result is discarded below.
        port.PortType = kParallelPort;
    } else if (*keyword == u"USBClass") {
        ok = SetFieldText(port.USBClassName, text);
        port.PortType = kUsbClassPrinter;
    } else if (*keyword == u"USBAPI") {
        // Nothing can refuse this kind: any text, even empty, reads as a number (0 when there are
        // no digits).
        ok = true;
        port.PortType = kVendorUsbDevice;
        port.USBAPIIndex = DecimalValue(text);
    } else if (*keyword == u"NET") {
        ok = parseNetwork(text, parsed);
    } else if (*keyword == u"DRIVER") {
        ok = SetFieldText(port.DriverPrinterName, text);
        port.PortType = kSpoolerPrinter;
    }
    // An unknown keyword leaves ok false, so it is refused too.
    if (!ok) return std::nullopt;
    return parsed;
}

namespace {

constexpr const char *kKeywords = "COM, LPT, USBClass, USBAPI, NET or DRIVER";

std::string quoted(std::u16string_view text) { return "'" + platform::ToUtf8(text) + "'"; }

// Values after a keyword: the commas of the rest plus one.
size_t valueCount(std::u16string_view rest) {
    // Counts values rather than commas: "3,9600" has one comma and so two values.
    size_t count = 1;
    for (char16_t c : rest) count += c == u',';
    return count;
}

}  // namespace

std::string PortPartProblem(std::u16string_view text) {
    // Diagnosis runs only on text the parser refuses, so each branch below may assume that its
    // keyword failed.
    if (ParsePortPart(text, tagPORTINFO{})) return {};
    std::u16string_view rest = text;
    const std::optional<std::u16string_view> keyword = nextField(rest);
    if (!keyword)
        return quoted(text) + " names no port: a port keyword (" + kKeywords + ") and its values are needed, such as NET,127.0.0.1,9100";
    tagPORTINFO port{};
    if (*keyword == u"COM") {
        if (valueCount(rest) < 6)
            return "COM takes six values (port, speed, data bits, stop code, parity code, flow code); " + quoted(rest) +
                   " holds " + std::to_string(valueCount(rest));
        // With six values present, parseSerial can only have failed on a name longer than the 19
        // units that COMPortName holds beside its NUL.
        return "the serial port " + quoted(rest.substr(0, rest.find(u','))) + " is longer than the " +
               std::to_string(std::size(port.COMPortName) - 1) + " characters a port name holds";
    }
    if (*keyword == u"NET") {
        // NET fails either without a comma after the address or with an address longer than
        // NetAddress holds.
        if (rest.find(u',') == std::u16string_view::npos)
            return "NET takes an address and a TCP port, such as NET,127.0.0.1,9100; " + quoted(rest) + " holds one value";
        return "the network address " + quoted(rest.substr(0, rest.find(u','))) + " is longer than the " +
               std::to_string(std::size(port.NetAddress) - 1) + " characters a port description holds";
    }
    // For these keywords the only refusal is a name too long for its field.
    if (*keyword == u"LPT" || *keyword == u"USBClass" || *keyword == u"DRIVER")
        return "the name " + quoted(rest) + " is longer than its field in the port description holds";
    // Any other keyword ends here, including a correct word in the wrong case such as "com".
    return quoted(*keyword) + " is not a port keyword (" + kKeywords + "; letter case matters)";
}

}  // namespace printer_link
