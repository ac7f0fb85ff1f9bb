// The monitor's port dialog as rules: the families each mode offers and their names from the
// language file, the first page, the language buttons, the network page that applies at once
// and searches both IP versions, and OK that closes as cancelled without an address or device.
#include <gtest/gtest.h>

#include "link/dialogs/select_printer_model.h"
#include "tests/link_dialogs/link_dialog_doubles.h"

namespace link_dialog_tests {
namespace {

const std::vector<MonitorLanguage> kLanguages{{"KDXZ", 2}, {"KDXE", 1}, {"KDXT", 3}, {"KDXA", 0}, {"KDXC", 4}};

// Builds the dialog's inputs from a port, with AllKinds and language 2 unless the test passes
// others.
SelectPrinterInputs inputs(tagPORTINFO port, SelectPrinterMode mode = SelectPrinterMode::AllKinds, int language = 2) {
    return {kLanguages, port, language, mode};
}

TEST(SelectPrinter, EachModeOffersItsFamiliesAndNamesThemByRole) {
    struct Case {
        SelectPrinterMode mode;
        std::vector<std::string> languageFile;  // what the language file put into the list
        std::vector<std::string> shown;
    };
    // An empty language file leaves the built-in COM, LPT, USB and NET names, cut by the mode in
    // the same way as the file's names.
    const Case cases[] = {
        {SelectPrinterMode::AllKinds, {}, {"COM", "LPT", "USB", "NET"}},
        {SelectPrinterMode::LocalOnly, {}, {"COM", "LPT", "USB"}},
        {SelectPrinterMode::NetworkOnly, {}, {"NET"}},
        {SelectPrinterMode::AllKinds, {"Serial", "Parallel", "USB", "Network"}, {"Serial", "Parallel", "USB", "Network"}},
        // The language file's list cut by the mode: the first three, or the fourth alone.
        {SelectPrinterMode::LocalOnly, {"Serial", "Parallel", "USB"}, {"Serial", "Parallel", "USB"}},
        {SelectPrinterMode::NetworkOnly, {"Network"}, {"Network"}},
        // Or all four, whatever the mode.
        {SelectPrinterMode::NetworkOnly, {"Serial", "Parallel", "USB", "Network"}, {"Network"}},
        // A list of another length keeps the built-in names.
        {SelectPrinterMode::AllKinds, {"Serial", "Parallel"}, {"COM", "LPT", "USB", "NET"}},
    };
    for (const Case &c : cases) {
        RecordingOwner owner;
        FakeDevices fake;
        SelectPrinterModel model(inputs(portOfKind(kSerialPort), c.mode), owner, fake.devices());
        // The names are given before open so that the list open fills can use them.
        model.setFamilyNames(c.languageFile);
        model.open();
        EXPECT_EQ(model.families().entries, c.shown);
    }
}

TEST(SelectPrinter, TheFirstPageFollowsThePortAndTheMode) {
    struct Case {
        int32_t kind;
        SelectPrinterMode mode;
        LinkPage page;
        int selected;  // in the family list as shown
    };
    // The page follows the port's kind; in NetworkOnly even a serial port opens the network page,
    // selected 0 because NET is the only entry, and a spooler port falls back to the serial page.
    const Case cases[] = {
        {kSerialPort, SelectPrinterMode::AllKinds, LinkPage::Serial, 0},
        {kParallelPort, SelectPrinterMode::AllKinds, LinkPage::Parallel, 1},
        {kUsbClassPrinter, SelectPrinterMode::AllKinds, LinkPage::Usb, 2},
        {kVendorUsbDevice, SelectPrinterMode::LocalOnly, LinkPage::Usb, 2},
        {kNetworkPrinter, SelectPrinterMode::AllKinds, LinkPage::Network, 3},
        {kSerialPort, SelectPrinterMode::NetworkOnly, LinkPage::Network, 0},
        {kSpoolerPrinter, SelectPrinterMode::AllKinds, LinkPage::Serial, 0},
    };
    for (const Case &c : cases) {
        RecordingOwner owner;
        FakeDevices fake;
        // A reply with one name ending in @ gives the USB page a device to show.
        fake.usbClassReply = "Printer-A@";
        SelectPrinterModel model(inputs(portOfKind(c.kind), c.mode), owner, fake.devices());
        model.open();
        EXPECT_EQ(model.visiblePage(), c.page) << c.kind;
        EXPECT_EQ(model.families().selected, c.selected) << c.kind;
    }
}

// Language 1 from the inputs is the start; a number that no button carries leaves the current
// choice, so OK still hands back 4.
TEST(SelectPrinter, TheLanguageButtonsChooseAmongTheOfferedLanguages) {
    RecordingOwner owner;
    FakeDevices fake;
    SelectPrinterModel model(inputs(portOfKind(kSerialPort), SelectPrinterMode::AllKinds, 1), owner, fake.devices());
    model.open();
    EXPECT_EQ(model.instructionType(), 1);
    model.chooseLanguage(4);
    EXPECT_EQ(model.instructionType(), 4);
    model.chooseLanguage(7);  // no such language
    EXPECT_EQ(model.instructionType(), 4);
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(model.result().instructionType, 4);
}

TEST(SelectPrinter, OkHandsBackTheEditedLocalPort) {
    RecordingOwner owner;
    FakeDevices fake;
    SelectPrinterModel model(inputs(portOfKind(kNetworkPrinter)), owner, fake.devices());
    model.open();
    // Starting from a network port, picking family 0 turns the copy into a serial port, and speed
    // entry 7 stores 115200.
    model.chooseFamily(0);
    model.serial().typeName("/dev/ttyUSB0");
    model.serial().chooseSpeed(7);
    ASSERT_TRUE(model.ok());
    EXPECT_TRUE(model.result().accepted);
    EXPECT_EQ(model.result().port.PortType, kSerialPort);
    EXPECT_EQ(shortFieldOf(model.result().port.COMPortName), "/dev/ttyUSB0");
    EXPECT_EQ(model.result().port.BaudRate, 115200);
    // In LocalOnly mode the network cannot be reached at all.
    SelectPrinterModel local(inputs(portOfKind(kSerialPort), SelectPrinterMode::LocalOnly), owner, fake.devices());
    local.open();
    // LocalOnly lists three families, so index 3 is out of range and the serial page stays.
    local.chooseFamily(3);
    EXPECT_EQ(local.visiblePage(), LinkPage::Serial);
}

TEST(SelectPrinter, OkClosesAsCancelledWithoutAnAddressOrAUsbDevice) {
    RecordingOwner owner;
    FakeDevices fake;
    SelectPrinterModel network(inputs(networkPort("", 9100), SelectPrinterMode::NetworkOnly), owner, fake.devices());
    network.open();
    // With no address OK returns false and the result is not accepted; typing one makes OK
    // succeed.
    EXPECT_FALSE(network.ok());
    EXPECT_FALSE(network.result().accepted);
    network.network().typeAddress("127.0.0.1");
    EXPECT_TRUE(network.ok());

    SelectPrinterModel usb(inputs(portOfKind(kUsbClassPrinter)), owner, fake.devices());  // nothing plugged in
    usb.open();
    // With an empty USB reply the device list selects nothing, -1, and OK fails.
    EXPECT_EQ(usb.usb().devices().selected, -1);
    EXPECT_FALSE(usb.ok());
    // Two devices now; leaving the USB page for serial and choosing it again shows the new reply,
    // so entry 1 is Printer-B.
    fake.usbClassReply = "Printer-A@Printer-B@";
    usb.chooseFamily(0);
    usb.chooseFamily(2);
    usb.usb().choose(1);
    ASSERT_TRUE(usb.ok());
    EXPECT_EQ(fieldOf(usb.result().port.USBClassName), "Printer-B");
}

TEST(SelectPrinter, TheNetworkPageAppliesAtOnceAndKeepsThePortInRange) {
    RecordingOwner owner;
    FakeDevices fake;
    SelectPrinterModel model(inputs(networkPort("10.0.0.5", 6101), SelectPrinterMode::NetworkOnly), owner, fake.devices());
    model.open();
    EXPECT_EQ(model.network().addresses().text, "10.0.0.5");
    EXPECT_EQ(model.network().portText(), "6101");
    model.network().typeAddress("::1");
    // copy() already holds the typed address, before any OK.
    EXPECT_EQ(fieldOf(model.copy().port.NetAddress), "::1");
    EXPECT_TRUE(model.network().setPortText("9101"));
    EXPECT_EQ(model.copy().port.NetPort, 9101);
    // Text over 65535 or with a non-digit is refused and leaves the stored 9101 alone.
    EXPECT_FALSE(model.network().setPortText("65536"));
    EXPECT_FALSE(model.network().setPortText("91a"));
    EXPECT_EQ(model.copy().port.NetPort, 9101);
    struct Case {
        std::string typed;
        int stored;
    };
    // On OK, 80 and an empty field both become 9100 while 1024 and 65535 are kept, and the field
    // is rewritten to show the stored number.
    for (const Case &c : {Case{"80", 9100}, Case{"", 9100}, Case{"1024", 1024}, Case{"65535", 65535}}) {
        ASSERT_TRUE(model.network().setPortText(c.typed));
        ASSERT_TRUE(model.ok());
        EXPECT_EQ(model.result().port.NetPort, c.stored) << c.typed;
        EXPECT_EQ(model.network().portText(), std::to_string(c.stored));
    }
    // A port description without a TCP port shows 9100.
    SelectPrinterModel fresh(inputs(networkPort("", 0), SelectPrinterMode::NetworkOnly), owner, fake.devices());
    fresh.open();
    EXPECT_EQ(fresh.network().portText(), "9100");
}

TEST(SelectPrinter, TheSearchAsksEveryIpVersionIntoOneList) {
    RecordingOwner owner;
    FakeDevices fake;
    SelectPrinterModel model(inputs(networkPort("", 9100), SelectPrinterMode::NetworkOnly), owner, fake.devices());
    model.open();
    // The owner's search answer is set before each search; one search asks for every IP version at
    // once.
    owner.searchOutcome = {true, {"127.0.0.2", "::1"}};
    model.network().search();
    EXPECT_EQ(owner.searchedVersions, std::vector<int>{kEveryIpVersion});
    EXPECT_EQ(model.network().addresses().entries, (std::vector<std::string>{"127.0.0.2", "::1"}));
    EXPECT_EQ(fieldOf(model.copy().port.NetAddress), "127.0.0.2");  // the first found, at once
    EXPECT_TRUE(owner.messages.empty());
    owner.searchOutcome = {false, {}};
    model.network().search();
    // A search that finds nothing shows message 602 once and empties the list.
    EXPECT_EQ(owner.messages, std::vector<int>{602});
    EXPECT_TRUE(model.network().addresses().entries.empty());
    EXPECT_EQ(fieldOf(model.copy().port.NetAddress), "127.0.0.2");  // nothing found changes nothing
}

// SearchEveryIpVersion calls the given search for IPv4 then IPv6, drops the repeated ::1 while
// keeping first-seen order, and sets NetFound to 1 because the IPv6 search found something.
TEST(SelectPrinter, SearchingEveryIpVersionMergesBothSearches) {
    std::vector<int> asked;
    const auto search = [&](const tagPORTINFO &, int ipVersion, SearchStatus &status) {
        asked.push_back(ipVersion);
        status.NetFound = ipVersion == kIpv6 ? 1 : 0;
        status.Done = 1;
        return ipVersion == kIpv4 ? std::vector<std::string>{} : std::vector<std::string>{"::1", "::1", "fe80::2"};
    };
    SearchStatus status;
    EXPECT_EQ(SearchEveryIpVersion(search, networkPort("", 9100), status), (std::vector<std::string>{"::1", "fe80::2"}));
    EXPECT_EQ(asked, (std::vector<int>{kIpv4, kIpv6}));
    EXPECT_EQ(status.NetFound.load(), 1);
    EXPECT_EQ(status.Done.load(), 1);
    SearchStatus none;
    // An empty search function asks nothing and returns nothing, yet Done is still set to 1 with
    // NetFound left at 0.
    EXPECT_TRUE(SearchEveryIpVersion({}, networkPort("", 9100), none).empty());
    EXPECT_EQ(none.NetFound.load(), 0);
    EXPECT_EQ(none.Done.load(), 1);
}

}  // namespace
}  // namespace link_dialog_tests
