/*
 * Tests the vendor USB port (kind 4), which KDX_USB_VENDOR_ID and KDX_USB_PRODUCT_ID configure.
 * Without a vendor id no device counts and Open fails. A malformed id makes GetOnlinePrinters
 * throw InvalidConfiguration. A device index outside 0 to count−1 fails to open.
 */
#include "tests/link/support/communication_helpers.h"
#include "tests/link/support/scoped_env.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

TEST(VendorUsb, WithoutAVendorIdNoDeviceCounts) {
    ScopedEnv vendor("KDX_USB_VENDOR_ID", nullptr);
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(4));
    EXPECT_EQ(protocol->GetOnlinePrinters(), 0);
    EXPECT_EQ(thrownCode([&] { protocol->Open(portOfKind(4)); }), CommunicationError::DeviceNotFound);
}

TEST(VendorUsb, MalformedVendorIdIsReported) {
    // The cases are not hexadecimal, above 16 bits, negative, or split by a space.
    for (const char *value : {"xyz", "0x1FFFF", "-1", "12 34"}) {
        ScopedEnv vendor("KDX_USB_VENDOR_ID", value);
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(4));
        EXPECT_EQ(thrownCode([&] { protocol->GetOnlinePrinters(); }), CommunicationError::InvalidConfiguration) << value;
    }
}

TEST(VendorUsb, DeviceNumberBeyondTheAttachedDevicesFails) {
    // No device carries this id here, so every number is beyond the list.
    ScopedEnv vendor("KDX_USB_VENDOR_ID", "0xfffe");
    ScopedEnv product("KDX_USB_PRODUCT_ID", "fffe");
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(portOfKind(4));
    const int attached = protocol->GetOnlinePrinters();
    printer_link::tagPORTINFO port = portOfKind(4);
    // attached is one past the last valid index, and -1 is below the first.
    for (int index : {attached, attached + 1, -1}) {
        port.USBAPIIndex = index;
        EXPECT_EQ(thrownCode([&] { protocol->Open(port); }), CommunicationError::DeviceNotFound) << index;
    }
}

}  // namespace
