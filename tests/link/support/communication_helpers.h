// Short ways to drive the communication library from tests.
#pragma once

#include "link/communication/communication.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Value-initialises the struct, so every field but PortType is zero and every text field is empty.
inline printer_link::tagPORTINFO portOfKind(int32_t kind) {
    printer_link::tagPORTINFO port{};
    port.PortType = kind;
    return port;
}

// Defaults to 9600 baud, 8 data bits, stop code 0, parity code 0 and flow code 3. The name is
// widened one char per code unit, so only ASCII names carry over.
inline printer_link::tagPORTINFO serialPort(const std::string &name, int baud = 9600, int dataBits = 8,
                                            int stopBits = 0, int parity = 0, int flow = 3) {
    printer_link::tagPORTINFO port = portOfKind(printer_link::kSerialPort);
    printer_link::SetFieldText(port.COMPortName, std::u16string(name.begin(), name.end()));
    port.BaudRate = baud;
    port.DataSize = dataBits;
    port.StopBits = stopBits;
    port.ParityBits = parity;
    port.FlowControl = flow;
    return port;
}

inline printer_link::tagPORTINFO networkPort(const std::string &address, int tcpPort) {
    printer_link::tagPORTINFO port = portOfKind(printer_link::kNetworkPrinter);
    printer_link::SetFieldText(port.NetAddress, std::u16string(address.begin(), address.end()));
    port.NetPort = tcpPort;
    return port;
}

// Returns the count that Write reports, which can be less than the text's size; Write's exceptions
// pass through to the caller.
inline size_t writeText(CCommunicationProtocol &protocol, const std::string &text) {
    size_t count = 0;
    protocol.Write(reinterpret_cast<const unsigned char *>(text.data()), text.size(), count);
    return count;
}

// One read of up to 1024 bytes, as the transactions do.
inline std::string readOnce(CCommunicationProtocol &protocol) {
    unsigned char buffer[1024] = {};
    size_t count = 0;
    protocol.Read(buffer, sizeof buffer, count);
    return std::string(reinterpret_cast<char *>(buffer), count);
}

// Reads until count bytes arrived or a read brings nothing.
inline std::string readAtLeast(CCommunicationProtocol &protocol, size_t count) {
    // Can stop short on an empty read, or go past count by up to one read's worth, so callers
    // compare the whole result.
    std::string data;
    while (data.size() < count) {
        std::string part = readOnce(protocol);
        if (part.empty()) break;
        data += part;
    }
    return data;
}

// The code of the CommunicationException that operation throws; fails the test if none.
template <typename Operation>
CommunicationError thrownCode(Operation &&operation) {
    // Exceptions of any other type propagate and fail the test through gtest; a
    // CommunicationException must also carry a non-empty message.
    try {
        operation();
    } catch (const CommunicationException &failure) {
        EXPECT_FALSE(std::string(failure.what()).empty());
        return failure.code();
    }
    ADD_FAILURE() << "no CommunicationException was thrown";
    // None is returned only after the failure is recorded, so the caller's comparison of codes
    // fails as well.
    return CommunicationError::None;
}

}  // namespace test_support
