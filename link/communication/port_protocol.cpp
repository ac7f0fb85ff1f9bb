/*
 * Adapts the Port classes to the CCommunicationProtocol interface. Open replaces the current port
 * with one of the kind fixed at construction, Read and Write need that port to be open, and Close
 * calls finish and then releases it. Time-outs arrive in 10 ms units and apply to the next
 * operations. Each operation runs inside recorded, which stores the error code for GetErrorCode
 * and rethrows every failure as a CommunicationException.
 */
#include "link/communication/port_protocol.h"

#include "link/communication/failure.h"
#include "link/communication/network_search.h"
#include "link/communication/port_opening.h"
#include "link/communication/usb_class_devices.h"
#include "link/communication/vendor_usb.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace communication {
namespace {

// One time-out unit of the interface is 10 ms.
milliseconds fromUnits(int units) { return milliseconds(int64_t(std::max(units, 0)) * 10); }

// Writes the texts, each followed by "@", as long as whole texts fit beside the final NUL.
int writeEnded(char *buffer, size_t capacity, const std::vector<std::string> &texts) {
    if (!buffer) Fail(CommunicationError::InvalidArgument, "no buffer for the result");
    if (capacity == 0) return 0;
    size_t used = 0;
    int written = 0;
    for (const std::string &text : texts) {
        // One byte is kept for the NUL. For capacity 10 with "abc" and "defg": 0+3+1=4 fits in 9,
        // and 4+4+1=9 fits, so the buffer holds "abc@defg@" and then NUL at index 9.
        if (used + text.size() + 1 > capacity - 1) break;
        std::memcpy(buffer + used, text.data(), text.size());
        used += text.size();
        buffer[used++] = '@';
        ++written;
    }
    buffer[used] = '\0';
    return written;
}

}  // namespace

// A CommunicationException keeps its own code; bad_alloc and any other std::exception are recorded
// and rethrown as SystemFailure, so callers see only one exception type.
template <typename Operation>
auto PortProtocol::recorded(Operation &&operation) -> decltype(operation()) {
    try {
        return operation();
    } catch (const CommunicationException &failure) {
        setErrorCode(failure.GetErrorCode());
        throw;
    } catch (const std::bad_alloc &) {
        setErrorCode(int(CommunicationError::SystemFailure));
        throw CommunicationException(CommunicationError::SystemFailure, "out of memory");
    } catch (const std::exception &failure) {
        setErrorCode(int(CommunicationError::SystemFailure));
        throw CommunicationException(CommunicationError::SystemFailure, failure.what());
    }
}

Port &PortProtocol::openPort() {
    if (!port_) Fail(CommunicationError::NotOpen, "the port is not open");
    return *port_;
}

bool PortProtocol::Open(printer_link::tagPORTINFO port) {
    return recorded([&] {
        // The old port is closed before the new one opens, so this object's own lock on a device
        // cannot make the reopen wait as if the device were busy.
        port_.reset();
        // A port that another program holds is waited for as long as a write may stall.
        port_ = communication::OpenPort(kind_, port, writeTimeout_);
        return true;
    });
}

bool PortProtocol::Read(unsigned char *buffer, std::size_t capacity, std::size_t &count) {
    count = 0;
    return recorded([&] {
        if (!buffer && capacity > 0) Fail(CommunicationError::InvalidArgument, "no buffer to read into");
        // The port is asked for at most capacity bytes and returns after readTimeout_.
        count = openPort().read(buffer, capacity, readTimeout_);
        return true;
    });
}

bool PortProtocol::Write(const unsigned char *data, std::size_t length, std::size_t &count) {
    count = 0;
    return recorded([&] {
        if (!data && length > 0) Fail(CommunicationError::InvalidArgument, "no data to write");
        Port &port = openPort();
        // A failed write leaves in count what the port took before it stopped.
        if (length > 0) port.write(data, length, writeTimeout_, count);
        // count becomes the full length only when write returns normally; on a throw it keeps the
        // partial count that write set.
        count = length;
        return true;
    });
}

bool PortProtocol::SetTimeouts(int readTimeout, int writeTimeout) {
    readTimeout_ = fromUnits(readTimeout);
    writeTimeout_ = fromUnits(writeTimeout);
    return true;
}

bool PortProtocol::Close() {
    // The port is released whatever finish() reports.
    std::unique_ptr<communication::Port> closing = std::move(port_);
    // port_ is already empty, so the object counts as closed even when finish throws; closing is
    // destroyed when the scope ends or while the exception unwinds.
    if (closing) recorded([&] { closing->finish(writeTimeout_); });
    return true;
}

bool PortProtocol::EnumUSBClassPrinters(char *buffer, std::size_t capacity) {
    return recorded([&] {
        std::vector<std::string> names;
        for (const UsbClassPrinter &printer : UsbClassPrinters()) names.push_back(printer.name);
        // The number of names that fit is not returned; names beyond the buffer are dropped and
        // the call still reports true.
        writeEnded(buffer, capacity, names);
        return true;
    });
}

int PortProtocol::GetOnlinePrinters() {
    return recorded([&] { return CountVendorUsbDevices(); });
}

int PortProtocol::GetPrinterIP(char *buffer, std::size_t capacity, int ipVersion) {
    // Returns how many whole addresses fit in buffer, not how many were found.
    return recorded([&] { return writeEnded(buffer, capacity, SearchNetworkPrinters(ipVersion)); });
}

}  // namespace communication
