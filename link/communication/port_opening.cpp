/*
 * Turns a port kind and a tagPORTINFO into an open Port. Each kind reads only its own fields of
 * the description, converted from UTF-16 to UTF-8 by text, which throws InvalidPortName for an
 * invalid field. Parallel and USB printer-class devices become plain FdPorts through OpenDevice;
 * serial ports, vendor USB devices, spooler printers and network printers go to their own
 * factories.
 */
#include "link/communication/port_opening.h"

#include "link/communication/device_names.h"
#include "link/communication/failure.h"
#include "link/communication/fd_io.h"
#include "link/communication/serial_port.h"
#include "link/communication/spooler_ports.h"
#include "link/communication/tcp_port.h"
#include "link/communication/usb_class_devices.h"
#include "link/communication/vendor_usb.h"

namespace communication {
namespace {

using printer_link::tagPORTINFO;

// Works on the whole fixed-size array, with N taken from its type; the "what" words name the field
// in the InvalidPortName message.
template <size_t N>
std::string text(const char16_t (&field)[N], const char *what) {
    std::optional<std::string> value = printer_link::FieldUtf8(field);
    if (!value) Fail(CommunicationError::InvalidPortName, std::string("the ") + what + " is not valid text");
    return *value;
}

std::unique_ptr<Port> openDevicePort(const std::string &path, const std::string &what, milliseconds claimWait) {
    // A device file is neither a socket nor a stream, so a read of 0 bytes means "no data yet" and
    // writes go through plain write.
    return std::make_unique<FdPort>(OpenDevice(path, what, claimWait), FdTraits{what, false, false});
}

}  // namespace

std::unique_ptr<Port> OpenPort(int32_t kind, const tagPORTINFO &port, milliseconds claimWait) {
    switch (kind) {
    case printer_link::kSerialPort: {
        SerialSettings settings;
        settings.name = text(port.COMPortName, "serial port name");
        settings.device = SerialDevicePath(settings.name);
        settings.baudRate = port.BaudRate;
        settings.dataBits = port.DataSize;
        settings.stopBits = port.StopBits;
        settings.parity = port.ParityBits;
        settings.flowControl = port.FlowControl;
        return OpenSerialPort(settings, claimWait);
    }
    case printer_link::kParallelPort: {
        const std::string name = text(port.LPTPortName, "parallel port name");
        const std::string path = ParallelDevicePath(name);
        return openDevicePort(path, "parallel port " + PortShown(name, path), claimWait);
    }
    case printer_link::kUsbClassPrinter: {
        const std::string path = UsbClassDevicePath(text(port.USBClassName, "USB printer name"));
        return openDevicePort(path, "USB printer " + path, claimWait);
    }
    // Only the numeric USBAPIIndex is passed, and this call takes no claimWait.
    case printer_link::kVendorUsbDevice: return OpenVendorUsbDevice(port.USBAPIIndex);
    case printer_link::kSpoolerSendOnly: return OpenSpoolerJobPort(text(port.DriverPrinterName, "printer name"), claimWait);
    case printer_link::kSpoolerPrinter: return OpenSpoolerDevice(text(port.DriverPrinterName, "printer name"), claimWait);
    // A TCP connection has no claim to wait for, so claimWait is not passed on.
    case printer_link::kNetworkPrinter: return ConnectTcp(text(port.NetAddress, "network address"), port.NetPort);
    }
    // A kind that matches no case falls out of the switch and is reported as UnknownPortKind.
    Fail(CommunicationError::UnknownPortKind, "port kind " + std::to_string(kind) + " is not one of 1 to 7");
}

}  // namespace communication
