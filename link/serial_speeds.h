// The speeds a serial port can be set to, in bits per second: the standard rates of the
// terminal interface. A speed outside them is a mistake in the settings, not a failure of the
// port, and is refused before anything is opened.
#pragma once

#include <algorithm>
#include <array>

namespace printer_link {

inline constexpr std::array<int, 30> kSerialSpeeds = {
    50,     75,     110,    134,     150,     200,     300,     600,     1200,    1800,
    2400,   4800,   9600,   19200,   38400,   57600,   115200,  230400,  460800,  500000,
    576000, 921600, 1000000, 1152000, 1500000, 2000000, 2500000, 3000000, 3500000, 4000000,
};

inline bool IsSerialSpeed(int bitsPerSecond) {
    return std::find(kSerialSpeeds.begin(), kSerialSpeeds.end(), bitsPerSecond) != kSerialSpeeds.end();
}

}  // namespace printer_link
