// From a port description to an open port of its kind.
#pragma once

#include "link/communication/port.h"
#include "link/port_info.h"

namespace communication {

// Opens the port that port describes, as the given kind; throws CommunicationException. A
// device or installed printer that another program holds is waited for at most claimWait.
std::unique_ptr<Port> OpenPort(int32_t kind, const printer_link::tagPORTINFO &port, milliseconds claimWait);

}  // namespace communication
