// Whether a port description can name a port at all, before anything is opened: a front end
// refuses such settings as a mistake of its user rather than as a failure of the printer.
#pragma once

#include <string>

#include "link/port_info.h"

namespace printer_link {

// Why port cannot describe a port of its kind (a TCP port outside 1 to 65535, a speed a serial
// port cannot be set to, 9 data bits, an unknown parity code, an empty name, a serial or
// parallel port name that is neither COMn/LPTn nor a device path, ...), quoting the value;
// empty when it can.
std::string PortSettingsProblem(const tagPORTINFO &port);

}  // namespace printer_link
