// Installed printers: queues of the print spooler (CUPS).
#pragma once

#include "link/communication/port.h"

#include <string>

namespace communication {

// Both kinds hold the printer's driver lock (platform::DriverLock) while they are open, waiting
// at most claimWait for another program to release it (then PortBusy), so that programs that
// talk to the same installed printer take turns.

// Kind 5: every write is one raw job to the queue, passed to the printer byte for byte. Reads
// return nothing: a job has no way back. Throws DeviceNotFound for an unknown queue.
std::unique_ptr<Port> OpenSpoolerJobPort(const std::string &queue, milliseconds claimWait);

// Kind 6: the device behind the queue, opened directly so queries get the printer's reply.
// Works for device URIs this library can open itself (socket://, serial:, parallel:, USB
// printer-class devices); any other device throws UnsupportedDevice.
std::unique_ptr<Port> OpenSpoolerDevice(const std::string &queue, milliseconds claimWait);

}  // namespace communication
