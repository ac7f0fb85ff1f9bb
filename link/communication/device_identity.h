// Which device a port reaches, as one comparable text: "COM1", "/dev/ttyS0" and a print queue
// whose device URI is serial:/dev/ttyS0 all reach the same device and give the same identity.
// Programs use it to tell whether two printers share a port and to poll each device once.
#pragma once

#include "link/communication/communication_export.h"
#include "link/port_info.h"

#include <string>

namespace communication {

// The identity of a local or network port description (kinds 1 to 4 and 7): a device node as
// "device:MAJOR:MINOR" (its path when it does not exist), "vendor-usb:N", or
// "tcp:ADDRESS:PORT" with the address as written (IPv6 in its shortest form, without
// brackets). Empty for kinds 5 and 6 (see DeviceIdentityOfUri) and for a port that names no
// device. Never throws.
COMMUNICATION_API std::string DeviceIdentity(const printer_link::tagPORTINFO &port);

// The identity of the device behind a print queue's device URI, in the same form; empty when
// the URI names nothing this library can reach (then no other port is that device).
COMMUNICATION_API std::string DeviceIdentityOfUri(const std::string &deviceUri);

}  // namespace communication
