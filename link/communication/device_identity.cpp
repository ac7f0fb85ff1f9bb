/*
 * Turns a port description or a print queue's device URI into one comparable text for the device
 * behind it. Local port names are resolved with SerialDevicePath, ParallelDevicePath or
 * UsbClassDevicePath and then reduced to the node's major and minor numbers, so different paths to
 * one node compare equal. Network hosts lose their brackets and IPv6 literals are rewritten in one
 * form. A name that resolves to nothing yields an empty text.
 */
#include "link/communication/device_identity.h"

#include "link/communication/communication_exception.h"
#include "link/communication/device_names.h"
#include "link/communication/device_uri.h"
#include "link/communication/usb_class_devices.h"

#include <arpa/inet.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <optional>

namespace communication {
namespace {

// A device node by its numbers, so that links and other names of one node compare equal.
std::string nodeIdentity(const std::string &path) {
    // `stat` follows symbolic links, so a link to /dev/ttyS0 gives that node's numbers. A missing
    // path or a regular file keeps its path text instead, e.g. "device:/dev/ttyS9".
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)))
        return "device:" + std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev));
    return "device:" + path;
}

std::string networkIdentity(std::string host, int port) {
    // "[::1]" becomes "::1", so bracketed and bare forms of one address match.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // An empty host or a port outside 1–65535 gives an empty identity, which matches no other
    // port.
    if (host.empty() || port < 1 || port > 65535) return {};
    in6_addr v6{};
    // Only a valid IPv6 literal is rewritten: "0:0:0:0:0:0:0:1" becomes "::1". IPv4 addresses and
    // host names stay as written, so a name and its address give different identities.
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, &v6, text, sizeof text);
        host = text;
    }
    return "tcp:" + host + ":" + std::to_string(port);
}

// A field that FieldUtf8 gives no text for, or gives empty text for, counts as absent, and the
// caller then returns an empty identity.
template <size_t N>
std::optional<std::string> text(const char16_t (&field)[N]) {
    std::optional<std::string> value = printer_link::FieldUtf8(field);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string DeviceIdentity(const printer_link::tagPORTINFO &port) {
    try {
        // Only the five kinds named here give an identity; any other PortType reaches the empty
        // return below.
        switch (port.PortType) {
        case printer_link::kSerialPort:
            if (auto name = text(port.COMPortName)) return nodeIdentity(SerialDevicePath(*name));
            return {};
        case printer_link::kParallelPort:
            if (auto name = text(port.LPTPortName)) return nodeIdentity(ParallelDevicePath(*name));
            return {};
        case printer_link::kUsbClassPrinter:
            if (auto name = text(port.USBClassName)) return nodeIdentity(UsbClassDevicePath(*name));
            return {};
        // Vendor USB devices are told apart by their index alone, with no device lookup.
        case printer_link::kVendorUsbDevice: return "vendor-usb:" + std::to_string(port.USBAPIIndex);
        case printer_link::kNetworkPrinter:
            if (auto address = text(port.NetAddress)) return networkIdentity(*address, port.NetPort);
            return {};
        }
    } catch (const CommunicationException &) {
        // A name that names no device (an unknown USB printer, "COMx") is no device to share.
    }
    return {};
}

std::string DeviceIdentityOfUri(const std::string &deviceUri) {
    // For a serial URI only the device path counts, so queues with different line settings on one
    // node share an identity.
    std::optional<DeviceTarget> target = DeviceTargetForUri(deviceUri);
    if (!target) return {};
    switch (target->kind) {
    case DeviceTarget::Network: return networkIdentity(target->host, target->port);
    case DeviceTarget::Serial: return nodeIdentity(target->serial.device);
    case DeviceTarget::DeviceFile: return nodeIdentity(target->path);
    }
    return {};
}

}  // namespace communication
