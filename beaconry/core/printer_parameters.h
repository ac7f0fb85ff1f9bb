// How Beaconry names and reaches a printer that the user adds: a command language and a port
// description, from the port dialog or from a parameter list such as "KDXZ,NET,10.0.0.5,9100".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "beaconry/core/row.h"
#include "link/port_info.h"
#include "platform/result.h"
#include "printer/language_profile.h"

namespace beaconry {

// A printer to add or a row's new settings. The port is a local kind (1 to 4) or a network
// printer (7).
struct PortChoice {
    const printer::LanguageProfile *language = nullptr;
    printer_link::tagPORTINFO port{};
};

// Beaconry's own port description before anything is chosen: COM1 at 9600 baud, 8 data bits,
// stop code 0, no parity, flow code 0, LPT1, network port 9100, serial port kind.
printer_link::tagPORTINFO DefaultPort();

// The language of the monitor's number `instructionType` (0 KDXA, 1 KDXE, 2 KDXZ, 3 KDXT,
// 4 KDXC); null for any other number.
const printer::LanguageProfile *LanguageOfInstructionType(int instructionType);

// Reads a parameter list: the command language (exactly "KDXA", "KDXE", "KDXZ", "KDXT" or
// "KDXC"), the port keyword and the port's fields, as Glyphmill reads its port part, starting
// from DefaultPort(). Refused, with the reason: an unknown language or keyword, too few
// fields, "DRIVER" (installed printers are found by discovery), or a port that cannot exist
// (TCP port 0 or above 65535, an unknown parity code, ...).
platform::Result<PortChoice> ParsePrinterParameters(std::string_view parameters);

// The row kind of a port description: Network for kind 7, Local for kinds 1 to 4; nothing for
// installed printers and unknown kinds.
std::optional<RowKind> RowKindOfPort(const printer_link::tagPORTINFO &port);

// "Local Printer, COM1", "Local Printer, VQUSB-0", "Net Printer, 10.0.0.5;9100".
std::string RowText(const printer_link::tagPORTINFO &port);

}  // namespace beaconry
