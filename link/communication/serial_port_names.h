// The serial ports a user can choose from by name, for the port lists of the dialogs: the
// numbered ports and their device files, and the USB serial adapters that are plugged in.
#pragma once

#include "link/communication/communication_export.h"

#include <string>
#include <vector>

namespace communication {

struct SerialPortName {
    std::string name;    // what is stored as the port name: "COM1", or the adapter's device path
    std::string device;  // the device file it opens: <device root>/ttyS0, <device root>/ttyUSB0
};

// "COM1" to "COM<numbered>" with their device files (whether present or not: a port card may
// still be missing its driver), then every <device root>/ttyUSB<n> and ttyACM<n> present, in
// the order of their numbers.
COMMUNICATION_API std::vector<SerialPortName> SerialPortNames(int numbered);

}  // namespace communication
