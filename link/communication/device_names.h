// From the port names users know ("COM1", "LPT1") to device files.
#pragma once

#include <string>

namespace communication {

// "COMn" (any letter case, n from 1) is <device root>/ttyS(n-1); a name starting with "/" is
// that device path. Anything else throws InvalidPortName.
std::string SerialDevicePath(const std::string &name);

// "LPTn" is <device root>/lp(n-1); a name starting with "/" is that path.
std::string ParallelDevicePath(const std::string &name);

// A port in messages as the user named it, with the device it stands for: "COM1
// (/dev/ttyS0)", or the device path alone when that is what was named.
std::string PortShown(const std::string &name, const std::string &device);

}  // namespace communication
