// The USB page: printer-class devices from the communication library over a fixture device
// tree, the maker's devices as a fallback, and a failing library.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/dialogs/link_settings_model.h"
#include "tests/link/support/scoped_env.h"
#include "tests/link/support/temp_dir.h"
#include "tests/link/support/usb_fixture.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"

namespace {

using namespace link_dialog_tests;
using test_support::ScopedEnv;

// Builds a port of the printer-class kind with `name` stored as its class name. An empty name
// means no stored device, so the page falls back to its first entry.
tagPORTINFO usbClassPort(const std::string &name) {
    tagPORTINFO port = portOfKind(kUsbClassPrinter);
    setField(port.USBClassName, name);
    return port;
}

// Builds a port of the maker's-device kind that stores `index`. The preselection cases pass 3 and
// -1, which are outside three devices, to reach the fallback to entry 0.
tagPORTINFO vendorPort(int index) {
    tagPORTINFO port = portOfKind(kVendorUsbDevice);
    port.USBAPIIndex = index;
    return port;
}

// Copies `withParameters` into `startedWithParameters`. The cases below show this flag alone
// decides whether the stored device is preselected. The expectation checks that ports of both USB
// kinds open on the USB page, so every caller checks that too.
std::unique_ptr<LinkSettingsModel> openUsbPage(const tagPORTINFO &port, bool withParameters, LinkDialogOwner &owner,
                                               LinkDevices devices) {
    LinkDialogInputs inputs = inputsFor(port);
    inputs.startedWithParameters = withParameters;
    auto model = std::make_unique<LinkSettingsModel>(inputs, owner, std::move(devices));
    model->open();
    EXPECT_EQ(model->visiblePage(), LinkPage::Usb);
    return model;
}

// Two printer-class devices in the fixture tree; the maker's USB interface is not configured.
class UsbPageOnDeviceTree : public ::testing::Test {
protected:
    // lp0 gives maker, model and serial as separate fields, and lp1 gives only an id string. Both
    // produce the same "maker model serial" form, as kTreeNames shows.
    test_support::UsbFixture fixture_{{
        {"lp0", "Acme", "Label 300", "SN123", ""},
        {"lp1", "", "", "", "MFG:Acme;MDL:Label 200;SN:77;"},
    }};
    // Members are built in declaration order, so fixture_ exists before its paths are read into
    // these variables.
    ScopedEnv sys_{"KDX_SYS_ROOT", fixture_.sys().string()};
    ScopedEnv dev_{"KDX_DEV_ROOT", fixture_.dev().string()};
    ScopedEnv vendor_{"KDX_USB_VENDOR_ID", nullptr};
    RecordingOwner owner_;
};

// In the fixture's order. Entry 0 is what the page selects when nothing stored matches.
const std::vector<std::string> kTreeNames{"Acme Label 300 SN123", "Acme Label 200 77"};

// Not started with parameters, so the copy takes the first entry's name and becomes a
// printer-class port. The owner is shown no text.
TEST_F(UsbPageOnDeviceTree, ListsThePrinterClassDevicesAndTakesTheFirst) {
    auto model = openUsbPage(usbClassPort(""), false, owner_, LinkDevices::library());
    const UsbPageModel &page = model->usb();
    EXPECT_EQ(page.devices().entries, kTreeNames);
    EXPECT_EQ(page.devices().selected, 0);
    EXPECT_EQ(page.mode(), UsbPageModel::Mode::ClassPrinters);
    EXPECT_EQ(model->copy().port.PortType, kUsbClassPrinter);
    EXPECT_EQ(fieldOf(model->copy().port.USBClassName), kTreeNames[0]);
    EXPECT_TRUE(owner_.texts.empty());
}

// One preselection case: the start flag, the stored class name, and the entry index expected to be
// selected.
struct PreselectCase {
    bool withParameters;
    std::string stored;
    int selected;
};

// Names the case readably in test output instead of dumping its bytes.
void PrintTo(const PreselectCase &c, std::ostream *out) {
    *out << (c.withParameters ? "with parameters, " : "without parameters, ")
         << (c.stored.empty() ? "no name" : c.stored);
}

// Inherits the fixture, so every parameter runs over the same two-device tree.
class UsbPreselection : public UsbPageOnDeviceTree, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(UsbPreselection, TheStoredDeviceOnlyWhenStartedWithParameters) {
    const PreselectCase &c = GetParam();
    auto model = openUsbPage(usbClassPort(c.stored), c.withParameters, owner_, LinkDevices::library());
    EXPECT_EQ(model->usb().devices().selected, c.selected);
    EXPECT_EQ(fieldOf(model->copy().port.USBClassName), kTreeNames[static_cast<size_t>(c.selected)]);
}

// A stored name is chosen only when started with parameters and equal to a whole entry. "Acme
// Label 200" is only a prefix of entry 1, so it falls back to 0, as do the empty name and the run
// without parameters.
INSTANTIATE_TEST_SUITE_P(Stored, UsbPreselection,
                         ::testing::Values(PreselectCase{true, "Acme Label 200 77", 1},
                                           PreselectCase{false, "Acme Label 200 77", 0},
                                           PreselectCase{true, "Acme Label 200", 0},
                                           PreselectCase{true, "", 0}));

// There are two entries, so index 2 is out of range. Choosing it leaves the name from the earlier
// valid choice.
TEST_F(UsbPageOnDeviceTree, ChoosingADeviceStoresItsName) {
    auto model = openUsbPage(usbClassPort(""), false, owner_, LinkDevices::library());
    model->usb().choose(1);
    EXPECT_EQ(fieldOf(model->copy().port.USBClassName), kTreeNames[1]);
    model->usb().choose(2);  // no such entry
    EXPECT_EQ(fieldOf(model->copy().port.USBClassName), kTreeNames[1]);
}

// An empty device root and no vendor id give nothing to list. The stored vendor port is still
// turned into a printer-class port, and it keeps the class name it already carried.
TEST(UsbPageWithoutDevices, LeavesTheNameAndMakesTheCopyAPrinterClassPort) {
    test_support::TempDir empty;
    ScopedEnv sys("KDX_SYS_ROOT", empty.path().string());
    ScopedEnv vendor("KDX_USB_VENDOR_ID", nullptr);
    RecordingOwner owner;
    tagPORTINFO stored = vendorPort(2);
    setField(stored.USBClassName, "Acme Label 300 SN123");
    auto model = openUsbPage(stored, true, owner, LinkDevices::library());
    EXPECT_TRUE(model->usb().devices().entries.empty());
    EXPECT_EQ(model->usb().mode(), UsbPageModel::Mode::NothingFound);
    EXPECT_EQ(model->copy().port.PortType, kUsbClassPrinter);
    EXPECT_EQ(fieldOf(model->copy().port.USBClassName), "Acme Label 300 SN123");
    EXPECT_TRUE(owner.texts.empty());
}

// With no printer-class devices, the page turns to the maker's devices, and that count fails.
TEST(UsbPageWithoutDevices, ALibraryFailureShowsTheFixedTextAndLeavesTheCopy) {
    test_support::TempDir empty;
    ScopedEnv sys("KDX_SYS_ROOT", empty.path().string());
    // The library refuses a malformed vendor id when it counts the maker's devices.
    ScopedEnv vendor("KDX_USB_VENDOR_ID", "not-hex");
    RecordingOwner owner;
    auto model = openUsbPage(vendorPort(5), true, owner, LinkDevices::library());
    // Exactly one text, the page's fixed failure text.
    EXPECT_EQ(owner.texts, std::vector<std::string>{"异常啦"});
    EXPECT_TRUE(model->usb().devices().entries.empty());
    // The failure leaves the copy as stored: maker's-device kind with index 5.
    EXPECT_EQ(model->copy().port.PortType, kVendorUsbDevice);
    EXPECT_EQ(model->copy().port.USBAPIIndex, 5);
}

// A raw class-device reply and the names the page should split out of it.
struct SplitCase {
    std::string reply;
    std::vector<std::string> names;
};

void PrintTo(const SplitCase &c, std::ostream *out) { *out << (c.reply.empty() ? "empty reply" : c.reply); }

class UsbEnumerationReply : public ::testing::TestWithParam<SplitCase> {};

// The fake hands this reply to the page in place of a library enumeration.
TEST_P(UsbEnumerationReply, EveryNameEndsAtAnAtSign) {
    FakeDevices fake;
    fake.usbClassReply = GetParam().reply;
    RecordingOwner owner;
    auto model = openUsbPage(usbClassPort(""), false, owner, fake.devices());
    EXPECT_EQ(model->usb().devices().entries, GetParam().names);
}

// Each name ends at '@'. In "Acme One@Acme Two@Acme Thr" the unterminated "Acme Thr" is dropped. A
// reply with no '@' yields no names at all.
INSTANTIATE_TEST_SUITE_P(Replies, UsbEnumerationReply,
                         ::testing::Values(SplitCase{"Acme One@Acme Two@", {"Acme One", "Acme Two"}},
                                           SplitCase{"Acme One@Acme Two@Acme Thr", {"Acme One", "Acme Two"}},
                                           SplitCase{"Acme One", {}},
                                           SplitCase{"", {}}));

// A reply with no '@' lists no printer-class devices. The three maker's devices are then listed as
// "VQUSB-1" to "VQUSB-3".
TEST(UsbPageVendorDevices, ListedWhenNoPrinterClassDeviceIs) {
    FakeDevices fake;
    fake.usbClassReply = "no marks here";
    fake.vendorDevices = 3;
    RecordingOwner owner;
    auto model = openUsbPage(vendorPort(2), false, owner, fake.devices());
    EXPECT_EQ(model->usb().devices().entries, (std::vector<std::string>{"VQUSB-1", "VQUSB-2", "VQUSB-3"}));
    EXPECT_EQ(model->usb().mode(), UsbPageModel::Mode::VendorDevices);
    EXPECT_EQ(model->copy().port.PortType, kVendorUsbDevice);
    EXPECT_EQ(model->copy().port.USBAPIIndex, 0) << "not started with parameters: the first device";

    // Entry 2 is "VQUSB-3", and the copy stores the zero-based index 2.
    model->usb().choose(2);
    EXPECT_EQ(model->copy().port.USBAPIIndex, 2);
}

// A stored zero-based device index and the entry expected to be selected.
struct VendorPreselectCase {
    int stored;
    int selected;
};

void PrintTo(const VendorPreselectCase &c, std::ostream *out) { *out << "stored " << c.stored; }

class UsbVendorPreselection : public ::testing::TestWithParam<VendorPreselectCase> {};

// The stored number counts from 0, as the page stores it; "VQUSB-n" shows number n - 1.
TEST_P(UsbVendorPreselection, StartedWithParametersSelectsTheStoredNumber) {
    FakeDevices fake;
    fake.vendorDevices = 3;
    RecordingOwner owner;
    auto model = openUsbPage(vendorPort(GetParam().stored), true, owner, fake.devices());
    EXPECT_EQ(model->usb().devices().selected, GetParam().selected);
    EXPECT_EQ(model->copy().port.USBAPIIndex, GetParam().selected);
}

// With three devices, 0 and 2 are kept. 3 is out of range and -1 is negative, so both fall back to
// the first device.
INSTANTIATE_TEST_SUITE_P(Numbers, UsbVendorPreselection,
                         ::testing::Values(VendorPreselectCase{0, 0}, VendorPreselectCase{2, 2},
                                           VendorPreselectCase{3, 0}, VendorPreselectCase{-1, 0}));

// The throw happens before the maker's devices are consulted, so none of the two are listed. The
// stored class-name port stays in the copy unchanged.
TEST(UsbPageFailure, AThrowingEnumerationShowsTheFixedText) {
    FakeDevices fake;
    fake.usbThrows = true;
    fake.vendorDevices = 2;
    RecordingOwner owner;
    tagPORTINFO stored = usbClassPort("Acme Label 300 SN123");
    auto model = openUsbPage(stored, false, owner, fake.devices());
    EXPECT_EQ(owner.texts, std::vector<std::string>{UsbPageModel::kFailureText});
    EXPECT_TRUE(model->usb().devices().entries.empty());
    EXPECT_EQ(model->copy().port.PortType, kUsbClassPrinter);
    EXPECT_EQ(fieldOf(model->copy().port.USBClassName), "Acme Label 300 SN123");
}

}  // namespace
