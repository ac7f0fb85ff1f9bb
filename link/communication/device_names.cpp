/*
 * Maps user-facing "COMn" and "LPTn" names to numbered nodes under DeviceRoot, counting from zero,
 * and passes absolute paths through unchanged. Any other name throws InvalidPortName with a
 * message listing the accepted forms.
 */
#include "link/communication/device_names.h"

#include "link/communication/communication_environment.h"
#include "link/communication/failure.h"

#include <charconv>

namespace communication {
namespace {

// `| 0x20` lowers ASCII letters, so "COM", "com" and "Com" all match, provided the prefix is given
// in lower case.
bool startsWithIgnoringCase(const std::string &text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((text[i] | 0x20) != prefix[i]) return false;
    return true;
}

std::string numberedDevice(const std::string &name, std::string_view prefix, const char *node,
                           const char *kind) {
    // A path is used as it is, without checking that it exists.
    if (!name.empty() && name.front() == '/') return name;
    unsigned number = 0;
    const char *first = name.data() + prefix.size();
    const char *last = name.data() + name.size();
    if (startsWithIgnoringCase(name, prefix) && first != last) {
        auto [end, error] = std::from_chars(first, last, number);
        // `from_chars` rejects signs, trailing text and overflow. "COM3" gives ttyS2 and "COM01"
        // gives ttyS0, while "COM", "COM0" and "COM1a" all fail.
        if (error == std::errc() && end == last && number >= 1)
            return (DeviceRoot() / (node + std::to_string(number - 1))).string();
    }
    // Clearing bit 0x20 upper-cases the prefix for the message, giving "COM1, COM2, ...".
    std::string shown(prefix);
    for (char &c : shown) c = char(c & ~0x20);
    Fail(CommunicationError::InvalidPortName, "\"" + name + "\" is not a " + kind + " port name (" +
                                                  shown + "1, " + shown + "2, ... or a device path)");
}

}  // namespace

std::string SerialDevicePath(const std::string &name) {
    return numberedDevice(name, "com", "ttyS", "serial");
}

std::string ParallelDevicePath(const std::string &name) {
    return numberedDevice(name, "lpt", "lp", "parallel");
}

std::string PortShown(const std::string &name, const std::string &device) {
    // For example, ("COM1", "/dev/ttyS0") gives "COM1 (/dev/ttyS0)", and an empty name gives just
    // "/dev/ttyS0".
    return name.empty() || name == device ? device : name + " (" + device + ")";
}

}  // namespace communication
