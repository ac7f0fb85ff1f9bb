/*
 * Turns a user's parameter list into a command language and a port description, and derives from a
 * port description the row kind and the text a row shows. ParsePrinterParameters checks in a fixed
 * order, each failure ending it with its own reason: the language before the first comma, a port
 * part after it, UTF-8 text, the DRIVER keyword, the port syntax over DefaultPort(), and last the
 * port's settings.
 */
#include "beaconry/core/printer_parameters.h"

#include "link/port_checks.h"
#include "link/port_part_parser.h"

namespace beaconry {

printer_link::tagPORTINFO DefaultPort() {
    printer_link::tagPORTINFO port{};
    port.PortType = printer_link::kSerialPort;
    printer_link::SetFieldText(port.COMPortName, u"COM1");
    port.BaudRate = 9600;
    port.DataSize = 8;
    port.StopBits = printer_link::kOneStopBit;
    port.ParityBits = printer_link::kNoParity;
    port.FlowControl = printer_link::kDtrDsrFlow;
    printer_link::SetFieldText(port.LPTPortName, u"LPT1");
    port.NetPort = 9100;
    return port;
}

// Linear search over the known profiles; the first one with that number wins, and nullptr comes
// back when none has it.
const printer::LanguageProfile *LanguageOfInstructionType(int instructionType) {
    for (const printer::LanguageProfile &profile : printer::Languages())
        if (profile.instructionType == instructionType) return &profile;
    return nullptr;
}

platform::Result<PortChoice> ParsePrinterParameters(std::string_view parameters) {
    // With no comma, substr(0, npos) takes the whole text as the language name, so "KDXZ" alone
    // passes the language check and is refused just below for naming no port.
    const size_t comma = parameters.find(',');
    const std::string_view languageName = parameters.substr(0, comma);
    const printer::LanguageProfile *language = printer::FindLanguage(languageName);
    if (!language)
        return platform::Failure{"\"" + std::string(languageName) +
                                 "\" is not a command language (KDXA, KDXE, KDXZ, KDXT or KDXC)"};
    if (comma == std::string_view::npos)
        return platform::Failure{"\"" + std::string(parameters) + "\" names no port after the command language"};
    const std::optional<std::u16string> portPart = printer_link::Utf16FromUtf8(parameters.substr(comma + 1));
    if (!portPart) return platform::Failure{"the parameter list is not UTF-8 text"};
    // Refused before parsing, so the installed-printer keyword never reaches ParsePortPart.
    if (portPart->starts_with(u"DRIVER,") || *portPart == u"DRIVER")
        return platform::Failure{"installed printers (DRIVER) are found in the print spooler and cannot be named"};
    std::optional<printer_link::ParsedPortPart> parsed = printer_link::ParsePortPart(*portPart, DefaultPort());
    if (!parsed)
        return platform::Failure{"\"" + std::string(parameters) +
                                 "\" is not a port: COM,PORT,SPEED,BITS,STOP,PARITY,FLOW, LPT,PORT, "
                                 "USBClass,NAME, USBAPI,N or NET,ADDRESS,PORT"};
    // An empty problem text means the settings are acceptable; any other text is appended to the
    // parameter list as the reason.
    if (const std::string problem = printer_link::PortSettingsProblem(parsed->port); !problem.empty())
        return platform::Failure{"\"" + std::string(parameters) + "\": " + problem};
    return PortChoice{language, parsed->port};
}

std::optional<RowKind> RowKindOfPort(const printer_link::tagPORTINFO &port) {
    // No default case: the spooler printer kind and unknown kinds fall through to nothing.
    switch (port.PortType) {
    case printer_link::kSerialPort:
    case printer_link::kParallelPort:
    case printer_link::kUsbClassPrinter:
    case printer_link::kVendorUsbDevice: return RowKind::Local;
    case printer_link::kNetworkPrinter: return RowKind::Network;
    }
    return std::nullopt;
}

std::string RowText(const printer_link::tagPORTINFO &port) {
    // A field that cannot be converted shows as empty text instead of failing.
    const auto utf8 = [](auto &field) { return printer_link::FieldUtf8(field).value_or(""); };
    switch (port.PortType) {
    case printer_link::kSerialPort: return "Local Printer, " + utf8(port.COMPortName);
    case printer_link::kParallelPort: return "Local Printer, " + utf8(port.LPTPortName);
    case printer_link::kUsbClassPrinter: return "Local Printer, " + utf8(port.USBClassName);
    case printer_link::kVendorUsbDevice: return "Local Printer, VQUSB-" + std::to_string(port.USBAPIIndex);
    case printer_link::kNetworkPrinter:
        return "Net Printer, " + utf8(port.NetAddress) + ";" + std::to_string(port.NetPort);
    }
    // Kinds outside the switch give an empty text.
    return {};
}

}  // namespace beaconry
