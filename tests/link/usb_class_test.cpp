/*
 * Tests USB printer-class enumeration and opening (port kind 3) against UsbFixture's fake device
 * tree. The fixture points KDX_SYS_ROOT and KDX_DEV_ROOT at that tree for each test. enumerate
 * fills a buffer through EnumUSBClassPrinters and checks nothing was written past the capacity.
 * usbPort builds port info that names one enumerated device.
 */
#include "tests/link/support/communication_helpers.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link/support/pty_pair.h"
#include "tests/link/support/scoped_env.h"
#include "tests/link/support/temp_dir.h"
#include "tests/link/support/usb_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace test_support;
namespace fs = std::filesystem;

std::string enumerate(size_t capacity = 1024) {
    // One extra byte holds a '#' sentinel that must survive the call.
    std::vector<char> buffer(capacity + 1, '#');
    CCommunicationFactory factory;
    factory.CreateFacory(portOfKind(3))->EnumUSBClassPrinters(buffer.data(), capacity);
    EXPECT_EQ(buffer[capacity], '#') << "wrote past the buffer";
    // Read as a C string, so the call must leave a terminator within the capacity.
    return std::string(buffer.data());
}

printer_link::tagPORTINFO usbPort(const std::string &name) {
    printer_link::tagPORTINFO port = portOfKind(printer_link::kUsbClassPrinter);
    // The name is converted to UTF-16 and cut to fit the field.
    printer_link::SetFieldTextCut(port.USBClassName, *printer_link::Utf16FromUtf8(name));
    return port;
}

class UsbClassTest : public ::testing::Test {
protected:
    // lp10 comes before lp2 here, and the fixture also adds a hiddev0 entry to the same class
    // folder.
    UsbFixture fixture_{{
        {"lp0", "Acme", "Label 300", "SN123", ""},
        {"lp1", "", "", "", "MFG:Acme;MDL:Label 200;SN:77;"},
        {"lp10", "Acme", "Mini", "", ""},
        {"lp2", "Acme", "Mini", "", ""},
        {"lp3", "Odd@Maker", "", "", ""},
        {"lp4", "", "", "", ""},
    }};
    ScopedEnv sys_{"KDX_SYS_ROOT", fixture_.sys().string()};
    ScopedEnv dev_{"KDX_DEV_ROOT", fixture_.dev().string()};
};

TEST_F(UsbClassTest, NamesComeFromTheDeviceTreeInNodeOrder) {
    // Names come from manufacturer, product and serial, or else from the MFG, MDL and SN of the
    // IEEE 1284 id. The two "Acme Mini" devices gain their node name, '@' becomes '_', and a
    // device with no text is named by its node. Order is numeric (lp2 before lp10), and hiddev0 is
    // not listed.
    EXPECT_EQ(enumerate(), "Acme Label 300 SN123@Acme Label 200 77@Acme Mini (lp2)@Odd_Maker@lp4@Acme Mini (lp10)@");
}

TEST_F(UsbClassTest, NamesThatDoNotFitAreLeftOutWhole) {
    const std::string first = "Acme Label 300 SN123@";
    // The first name is 21 bytes. A capacity of 22 holds it and its terminator; at 21 it is left
    // out whole rather than cut.
    EXPECT_EQ(enumerate(first.size() + 1), first);
    EXPECT_EQ(enumerate(first.size()), "");
    EXPECT_EQ(enumerate(1), "");
}

TEST_F(UsbClassTest, NoDevicesGiveAnEmptyList) {
    TempDir empty;
    // This inner ScopedEnv points the sys root at an empty folder for this test only.
    ScopedEnv sys("KDX_SYS_ROOT", empty.path().string());
    EXPECT_EQ(enumerate(), "");
}

TEST_F(UsbClassTest, EnumeratedNameOpensItsDeviceNode) {
    PtyPair printer;  // stands in for the device node /dev/usb/lp1
    // lp1 is the device whose name comes from its IEEE 1284 id.
    fs::create_symlink(printer.path(), fixture_.dev() / "usb/lp1");
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(3));
    protocol->Open(usbPort("Acme Label 200 77"));
    protocol->SetTimeouts(100, 100);
    EXPECT_EQ(writeText(*protocol, "~HQES\r\n"), 7u);
    // The pty's controller side sees what the port wrote.
    EXPECT_EQ(readAtLeast(printer.controller(), 7, 1000ms).substr(0, 5), "~HQES");
}

TEST_F(UsbClassTest, UnknownNameOrMissingNodeFails) {
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(3));
    EXPECT_EQ(thrownCode([&] { protocol->Open(usbPort("Acme Label 999")); }), CommunicationError::DeviceNotFound);
    // lp0 is enumerated, but the fixture made no dev/usb/lp0 node.
    EXPECT_EQ(thrownCode([&] { protocol->Open(usbPort("Acme Label 300 SN123")); }), CommunicationError::DeviceNotFound)
        << "listed, but its node is missing";
}

}  // namespace
