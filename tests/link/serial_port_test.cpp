/*
 * Drives the serial protocol (kind 1) against a pseudo-terminal pair: the protocol opens the pty's
 * device side, and the test reads, writes and inspects the line settings from the other side. It
 * checks that raw bytes pass both ways and that speed, stop, parity and flow codes reach the
 * terminal. Settings the line cannot take must fail at Open with ConfigureFailed. It also covers
 * how COMn names map to ttyS nodes under KDX_DEV_ROOT, the wording of messages, and that a stalled
 * write times out.
 */
#include "tests/link/support/communication_helpers.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link/support/pty_pair.h"
#include "tests/link/support/scoped_env.h"
#include "tests/link/support/temp_dir.h"

#include <gtest/gtest.h>

#include "link/serial_speeds.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace test_support;

class SerialPortTest : public ::testing::Test {
protected:
    // Creates the protocol through the fixture's factory, opens it and sets short timeouts before
    // handing it back. Open throws on failure, so a test using this helper stops there.
    CCommunicationProtocol &open(const printer_link::tagPORTINFO &port) {
        CCommunicationProtocol *protocol = factory_.CreateFacory(port);
        protocol->Open(port);
        protocol->SetTimeouts(5, 5);
        return *protocol;
    }

    PtyPair pty_;
    CCommunicationFactory factory_;
};

TEST_F(SerialPortTest, BytesPassBothWays) {
    CCommunicationProtocol &port = open(serialPort(pty_.path(), 115200));
    // The length 7 is given explicitly so the NUL and 0xff bytes stay in the string.
    EXPECT_EQ(writeText(port, std::string("~HS\r\n\x00\xff", 7)), 7u);
    EXPECT_EQ(readAtLeast(pty_.controller(), 7, 1000ms), std::string("~HS\r\n\x00\xff", 7));
    writeAll(pty_.controller(), std::string("\x02reply\x03\n\r", 10));
    EXPECT_EQ(readAtLeast(port, 10), std::string("\x02reply\x03\n\r", 10)) << "raw mode: no line processing";
}

TEST_F(SerialPortTest, ReadReturnsNothingWhenNothingArrives) {
    CCommunicationProtocol &port = open(serialPort(pty_.path()));
    port.SetTimeouts(3, 3);
    EXPECT_EQ(readOnce(port), "");
}

TEST_F(SerialPortTest, LineSettingsReachTheTerminal) {
    // Pseudo-terminals keep speed, stop bits, the odd and stick parity flags and flow control,
    // but always report 8 data bits without the parity switch, so those two are not observable.
    struct Case {
        // Each case pairs a port setting with the termios bits it must produce. Stop code 0 clears
        // CSTOPB and 1 or 2 sets it. Parity 0 and 2 clear PARODD and CMSPAR, 1 sets PARODD, 3 sets
        // both and 4 sets CMSPAR alone. Flow 1 sets CRTSCTS, 2 sets IXON and IXOFF, and 0 and 3
        // set neither.
        int baud, stopBits, parity, flow;
        speed_t speed;
        tcflag_t cflagSet, cflagClear, iflagSet;
    } cases[] = {
        {9600, 0, 0, 3, B9600, 0, CSTOPB | PARODD | CMSPAR | CRTSCTS, 0},
        {115200, 2, 1, 1, B115200, CSTOPB | PARODD | CRTSCTS, CMSPAR, 0},
        {19200, 1, 3, 2, B19200, CSTOPB | PARODD | CMSPAR, CRTSCTS, IXON | IXOFF},
        {38400, 0, 4, 0, B38400, CMSPAR, PARODD | CRTSCTS | CSTOPB, 0},
        {4800, 0, 2, 3, B4800, 0, PARODD | CMSPAR, 0},
    };
    for (const Case &c : cases) {
        // Each case opens its own protocol and closes it before the next case reconfigures the
        // same pty.
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
        protocol->Open(serialPort(pty_.path(), c.baud, 7, c.stopBits, c.parity, c.flow));
        // Read from the pty after Open, so these are the settings the protocol applied.
        termios tio = pty_.settings();
        EXPECT_EQ(cfgetospeed(&tio), c.speed) << c.baud;
        EXPECT_EQ(cfgetispeed(&tio), c.speed) << c.baud;
        EXPECT_EQ(tio.c_cflag & c.cflagSet, c.cflagSet) << c.baud;
        EXPECT_EQ(tio.c_cflag & c.cflagClear, 0u) << c.baud;
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), c.iflagSet) << c.baud;
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u) << "raw mode";
        protocol->Close();
    }
}

TEST_F(SerialPortTest, RefusesSettingsTheLineCannotTake) {
    struct Case {
        int baud, dataBits, stopBits, parity, flow;
    } cases[] = {
        {12345, 8, 0, 0, 3}, {0, 8, 0, 0, 3}, {9600, 9, 0, 0, 3}, {9600, 4, 0, 0, 3},
        {9600, 8, 3, 0, 3},  {9600, 8, 0, 5, 3}, {9600, 8, 0, 0, 4}, {9600, 8, -1, 0, 3},
    };
    // Each case breaks one rule: a speed with no terminal constant (12345 or 0), data bits of 9 or
    // 4, stop code 3 or -1, parity 5 or flow 4. All must fail the same way.
    for (const Case &c : cases) {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
        EXPECT_EQ(thrownCode([&] { protocol->Open(serialPort(pty_.path(), c.baud, c.dataBits, c.stopBits, c.parity, c.flow)); }),
                  CommunicationError::ConfigureFailed)
            << c.baud << " " << c.dataBits << " " << c.stopBits << " " << c.parity << " " << c.flow;
    }
}

// Messages name the port as the user named it, with the device it stands for.
TEST_F(SerialPortTest, MessagesNameThePortAsTheUserNamedIt) {
    // The temporary folder becomes the device root, with ttyS0 linked to the pty, so COM1 resolves
    // to a real terminal and only its settings fail.
    TempDir devices;
    std::filesystem::create_symlink(pty_.path(), devices / "ttyS0");
    ScopedEnv root("KDX_DEV_ROOT", devices.path().string());
    const auto message = [](const printer_link::tagPORTINFO &port) {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
        try {
            protocol->Open(port);
        } catch (const CommunicationException &failure) {
            return std::string(failure.what());
        }
        return std::string("opened");
    };
    const std::string ttyS0 = (devices / "ttyS0").string();
    EXPECT_EQ(message(serialPort("COM1", 12345)),
              "12345 bits per second is not a speed serial port COM1 (" + ttyS0 + ") can be set to");
    EXPECT_EQ(message(serialPort("COM1", 9600, 9)), "9 data bits are not possible on serial port COM1 (" + ttyS0 + ")");
    // A port given as a device path is named once, with no device in parentheses.
    EXPECT_EQ(message(serialPort(pty_.path(), 12345)),
              "12345 bits per second is not a speed serial port " + pty_.path() + " can be set to");
    // COM2 maps to ttyS1, which does not exist, yet the message still names both the port and the
    // device.
    EXPECT_NE(message(serialPort("COM2")).find("serial port COM2 (" + (devices / "ttyS1").string() + ")"), std::string::npos)
        << message(serialPort("COM2"));
}

// Every speed the port settings allow is one the terminal takes.
TEST_F(SerialPortTest, EverySpeedTheSettingsAllowCanBeSet) {
    // kSerialSpeeds is the list the port settings offer; Open throws on any speed the terminal
    // refuses, which fails the test.
    for (const int speed : printer_link::kSerialSpeeds) {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
        protocol->Open(serialPort(pty_.path(), speed));
        protocol->Close();
    }
}

// Only ttyS2 exists, so COM3 and com3 both reach the pty: number n maps to ttyS n-1, whatever the
// prefix's letter case. COM9 finds no ttyS8 and fails with DeviceNotFound rather than a name
// error.
TEST_F(SerialPortTest, ComNamesMapToTtySNodesBelowTheDeviceRoot) {
    TempDir devices;
    std::filesystem::create_symlink(pty_.path(), devices / "ttyS2");
    ScopedEnv root("KDX_DEV_ROOT", devices.path().string());
    for (const char *name : {"COM3", "com3"}) {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
        protocol->Open(serialPort(name));
        EXPECT_EQ(writeText(*protocol, name), 4u);
        EXPECT_EQ(readAtLeast(pty_.controller(), 4, 1000ms), name);
    }
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
    EXPECT_EQ(thrownCode([&] { protocol->Open(serialPort("COM9")); }), CommunicationError::DeviceNotFound);
}

TEST_F(SerialPortTest, RefusesNamesThatAreNotPorts) {
    // Refused as names: no number, zero, a non-digit or trailing text after the number, other
    // prefixes, and a bare node name with no path.
    for (const char *name : {"", "COM", "COM0", "COMx", "COM-1", "COM1x", "PRN", "ttyS0", "LPT1"}) {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(1));
        EXPECT_EQ(thrownCode([&] { protocol->Open(serialPort(name)); }), CommunicationError::InvalidPortName) << name;
    }
}

TEST_F(SerialPortTest, AFileIsNotASerialPort) {
    TempDir folder;
    std::filesystem::path file = folder / "f";  // short enough for the name field
    { std::ofstream(file) << "x"; }
    CCommunicationProtocol *protocol = factory_.CreateFacory(portOfKind(1));
    // The file opens, but terminal settings cannot be applied to it, so it fails as
    // ConfigureFailed rather than as a missing device.
    EXPECT_EQ(thrownCode([&] { protocol->Open(serialPort(file.string())); }), CommunicationError::ConfigureFailed);
}

TEST_F(SerialPortTest, WriteFailsWhenThePrinterStopsTakingData) {
    // Nobody reads the controlling side: the terminal's buffers fill and the write stalls.
    CCommunicationProtocol &port = open(serialPort(pty_.path()));
    port.SetTimeouts(5, 5);
    // One MiB (1048576 bytes), far more than the pty's buffers hold while the controller side goes
    // unread.
    const std::string block(1 << 20, 'x');
    EXPECT_EQ(thrownCode([&] { writeText(port, block); }), CommunicationError::WriteTimedOut);
    EXPECT_EQ(port.GetErrorCode(), int(CommunicationError::WriteTimedOut));
}

}  // namespace
