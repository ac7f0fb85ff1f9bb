// The installed-printer page of connection family 2 against a private CUPS scheduler: which
// queues it lists, what it selects, the network-printer check box, and OK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/dialogs/link_settings_model.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/private_spooler_test.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace {

using namespace link_dialog_tests;
using namespace std::chrono_literals;

std::string socketUri(uint16_t port) { return "socket://127.0.0.1:" + std::to_string(port); }

// Gives a spooler-printer port that names queue as its installed printer; the other fields come
// from portOfKind (9600 baud, 8 data bits).
tagPORTINFO installedPort(const std::string &queue) {
    tagPORTINFO port = portOfKind(kSpoolerPrinter);
    setField(port.DriverPrinterName, queue);
    return port;
}

// Opens a LinkSettingsModel for connection family 2 on top of the private scheduler from
// PrivateSpoolerTest. Every test adds its queues before calling open, so the page finds them when
// the model opens. page() and copy() go through model_ and need open to have run first.
class InstalledPageTest : public PrivateSpoolerTest {
protected:
    // Maker queues around queues of other makers, in the scheduler's (alphabetical) order.
    void addMixedQueues() {
        // One unanswered URI serves all five queues; these queues are for listing and selecting,
        // not for a successful OK.
        const std::string uri = socketUri(test_support::unusedPort());
        queues().addMaker("a_label", uri);
        // b_office, d_lower and e_prefix get model strings of their own, and kMakerQueues expects
        // all three to be left out. So neither a lower-case maker text nor a maker text after a
        // leading character makes a maker queue.
        queues().addWithModel("b_office", uri, "Generic Label Printer");
        queues().addMaker("c_label", uri);
        queues().addWithModel("d_lower", uri, "mxr-KDXZ Lower");
        queues().addWithModel("e_prefix", uri, "XMXR-KDXZ");
    }

    // comType 2 is what puts the model on the installed-printer page, and the EXPECT checks this.
    // withParameters becomes startedWithParameters, which decides whether the stored queue name is
    // preselected. The default devices are the library's, so the real scheduler is queried. The
    // model lives in model_, so the returned reference outlives the call.
    LinkSettingsModel &open(const tagPORTINFO &port, bool withParameters = false, int netIPVersion = kNoIpVersion,
                            LinkDevices devices = LinkDevices::library()) {
        LinkDialogInputs inputs = inputsFor(port, "KDXZ", "FLASH", netIPVersion);
        inputs.comType = 2;
        inputs.startedWithParameters = withParameters;
        model_ = std::make_unique<LinkSettingsModel>(inputs, owner_, std::move(devices));
        model_->open();
        // This is an EXPECT, not an ASSERT, so a wrong page is reported but the test goes on.
        EXPECT_EQ(model_->visiblePage(), LinkPage::InstalledPrinters);
        return *model_;
    }
    InstalledPageModel &page() { return model_->installed(); }
    // This is the model's working copy of the port, which page actions change before OK.
    const tagPORTINFO &copy() const { return model_->copy().port; }

    // The tests set searchOutcome here before ticking the box; it records searches, messages and
    // store/bind calls in order.
    RecordingOwner owner_;
    std::unique_ptr<LinkSettingsModel> model_;
};

// Only the two addMaker queues appear, in the scheduler's order.
const std::vector<std::string> kMakerQueues{"a_label", "c_label"};

// It opens with a serial port, yet the copy becomes a spooler printer named after entry 0. Opening
// the page therefore points the copy at the first listed queue when no stored queue is used.
TEST_F(InstalledPageTest, ListsOnlyTheMakersQueuesInTheSpoolersOrder) {
    addMixedQueues();
    open(portOfKind(kSerialPort));
    EXPECT_EQ(page().printers().entries, kMakerQueues);
    EXPECT_EQ(page().printers().selected, 0);
    EXPECT_EQ(copy().PortType, kSpoolerPrinter);
    EXPECT_EQ(fieldOf(copy().DriverPrinterName), "a_label");
    EXPECT_FALSE(page().networkPrinter());
    EXPECT_TRUE(page().printersEnabled());
}

struct NamedPrinterCase {
    bool withParameters;
    std::string stored;
    std::string selected;
};

// gtest finds this overload by argument lookup and uses it to name each case in failure output,
// instead of dumping bytes.
void PrintTo(const NamedPrinterCase &c, std::ostream *out) {
    *out << (c.withParameters ? "with parameters, " : "without parameters, ")
         << (c.stored.empty() ? "no name" : c.stored);
}

class InstalledPagePreselection : public InstalledPageTest, public ::testing::WithParamInterface<NamedPrinterCase> {};

// The preselection must agree in two places: the list's text and the copy's printer name.
TEST_P(InstalledPagePreselection, TheStoredPrinterOnlyWhenStartedWithParameters) {
    const NamedPrinterCase &c = GetParam();
    addMixedQueues();
    open(installedPort(c.stored), c.withParameters);
    EXPECT_EQ(page().printers().text, c.selected);
    EXPECT_EQ(fieldOf(copy().DriverPrinterName), c.selected);
}

// Traced: with parameters, "c_label" is found as is. Without parameters, the stored name is
// ignored and entry 0 "a_label" is used. "C_LA" matches "c_label" as a prefix, ignoring case.
// "b_office" exists on the scheduler but is not listed, so the selection falls back to "a_label".
// The empty name does the same.
INSTANTIATE_TEST_SUITE_P(Stored, InstalledPagePreselection,
                         ::testing::Values(NamedPrinterCase{true, "c_label", "c_label"},
                                           NamedPrinterCase{false, "c_label", "a_label"},
                                           // The list's own search: the first name that begins so.
                                           NamedPrinterCase{true, "C_LA", "c_label"},
                                           NamedPrinterCase{true, "b_office", "a_label"},
                                           NamedPrinterCase{true, "", "a_label"}));

struct NoMakerQueueCase {
    tagPORTINFO stored;
};

void PrintTo(const NoMakerQueueCase &c, std::ostream *out) { *out << "kind " << c.stored.PortType; }

class InstalledPageWithoutMakerQueues : public InstalledPageTest,
                                        public ::testing::WithParamInterface<NoMakerQueueCase> {};

// Only a non-maker queue exists, so the list stays empty. The copy keeps both kind and name as
// stored, unlike the case with maker queues, where opening rewrites them.
TEST_P(InstalledPageWithoutMakerQueues, LeavesTheCopyAsItWas) {
    queues().addWithModel("b_office", socketUri(test_support::unusedPort()), "Generic Label Printer");
    const tagPORTINFO stored = GetParam().stored;
    open(stored);
    EXPECT_TRUE(page().printers().entries.empty());
    EXPECT_EQ(copy().PortType, stored.PortType);
    EXPECT_EQ(fieldOf(copy().DriverPrinterName), fieldOf(stored.DriverPrinterName));
}

// The two cases are a spooler port whose queue no longer exists and a serial port. In neither case
// is the kind or name overwritten.
INSTANTIATE_TEST_SUITE_P(Kinds, InstalledPageWithoutMakerQueues,
                         ::testing::Values(NoMakerQueueCase{installedPort("removed_label")},
                                           NoMakerQueueCase{portOfKind(kSerialPort)}));

TEST_F(InstalledPageTest, ChoosingAPrinterMakesItTheCopysPrinter) {
    addMixedQueues();
    open(portOfKind(kSerialPort));
    // The index counts within the listed entries, not the scheduler's queues: 1 is "c_label", not
    // "b_office".
    page().choosePrinter(1);
    EXPECT_EQ(copy().PortType, kSpoolerPrinter);
    EXPECT_EQ(fieldOf(copy().DriverPrinterName), "c_label");
}

// A stored network port opens with the box ticked and the printer list disabled. The address
// fields take the stored address, the stored port and the IPv4 version passed to open.
TEST_F(InstalledPageTest, ANetworkPrinterStaysOneAndTicksTheBox) {
    addMixedQueues();
    open(networkPort("127.0.0.8", 9400), false, kIpv4);
    EXPECT_TRUE(page().networkPrinter());
    EXPECT_EQ(copy().PortType, kNetworkPrinter);
    EXPECT_FALSE(page().printersEnabled());
    EXPECT_EQ(page().printers().entries, kMakerQueues) << "the list is filled all the same";
    EXPECT_EQ(page().address().choice(), kIpv4);
    EXPECT_EQ(page().address().list(kIpv4).text, "127.0.0.8");
    EXPECT_EQ(page().address().portText(), "9400");
}

// What the page lets the user touch, by the check box and the IP choice.
struct EnablingCase {
    bool ticked;
    int choice;  // clicked after ticking; kNoIpVersion: none
    // These are the expected enabled states of the printer list, the IP choice group and each
    // version's address list.
    bool printers, choices, ipv4List, ipv6List;
};

void PrintTo(const EnablingCase &c, std::ostream *out) {
    *out << (c.ticked ? "ticked, " : "clear, ")
         << (c.choice == kIpv4 ? "IPv4" : c.choice == kIpv6 ? "IPv6" : "no choice");
}

class InstalledPageEnabling : public InstalledPageTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(InstalledPageEnabling, FollowsTheCheckBoxAndTheChoice) {
    const EnablingCase &c = GetParam();
    addMixedQueues();
    open(portOfKind(kSpoolerPrinter));
    owner_.searchOutcome = {true, {"127.0.0.1"}};
    page().setNetworkPrinter(true);
    if (c.choice != kNoIpVersion) page().address().choose(c.choice);
    page().setNetworkPrinter(c.ticked);
    EXPECT_EQ(page().printersEnabled(), c.printers);
    EXPECT_EQ(page().address().active(), c.choices);
    EXPECT_EQ(page().address().listEnabled(kIpv4), c.ipv4List);
    EXPECT_EQ(page().address().listEnabled(kIpv6), c.ipv6List);
    EXPECT_EQ(copy().PortType, c.ticked ? kNetworkPrinter : kSpoolerPrinter);
}

// For example, {true, kIpv4}: the printers are disabled, the choices active, and only the IPv4
// list enabled. {false, kIpv4}: clearing the box after choosing disables every address control
// again and re-enables the printers.
INSTANTIATE_TEST_SUITE_P(States, InstalledPageEnabling,
                         ::testing::Values(EnablingCase{false, kNoIpVersion, true, false, false, false},
                                           EnablingCase{false, kIpv4, true, false, false, false},
                                           EnablingCase{true, kNoIpVersion, false, true, false, false},
                                           EnablingCase{true, kIpv4, false, true, true, false},
                                           EnablingCase{true, kIpv6, false, true, false, true}));

TEST_F(InstalledPageTest, ChoicesDoNothingWhileTheBoxIsClear) {
    addMixedQueues();
    open(portOfKind(kSpoolerPrinter));
    // The box is clear, so no search is recorded and the choice stays kNoIpVersion.
    page().address().choose(kIpv4);
    EXPECT_TRUE(owner_.searchedVersions.empty());
    EXPECT_EQ(page().address().choice(), kNoIpVersion);
}

// Port 80 survives opening but not a clear-then-tick cycle: ticking replaces it with 9100.
TEST_F(InstalledPageTest, TickingResetsAPortOutsideTheRange) {
    addMixedQueues();
    open(networkPort("127.0.0.1", 80), false, kIpv4);
    EXPECT_EQ(page().address().portText(), "80");
    page().setNetworkPrinter(false);
    page().setNetworkPrinter(true);
    EXPECT_EQ(page().address().portText(), "9100");
}

TEST_F(InstalledPageTest, OkCollectsTheNetworkAddressAndClearsThePrinterName) {
    addMixedQueues();
    FakeDevices fake;
    // Only testPort is taken from the fake, so the port handed to the port test is recorded while
    // everything else stays the library's.
    LinkDevices devices = LinkDevices::library();
    devices.testPort = fake.devices().testPort;
    open(portOfKind(kSpoolerPrinter), false, kNoIpVersion, devices);
    ASSERT_EQ(fieldOf(copy().DriverPrinterName), "a_label");
    owner_.searchOutcome = {true, {"127.0.0.4"}};
    page().setNetworkPrinter(true);
    page().address().choose(kIpv4);
    // setPortText returns whether the text was taken; "9500" must be accepted for the later
    // NetPort check to mean anything.
    ASSERT_TRUE(page().address().setPortText("9500"));

    ASSERT_TRUE(model_->ok());
    ASSERT_EQ(fake.testedPorts.size(), 1u);
    const tagPORTINFO &tested = fake.testedPorts[0];
    EXPECT_EQ(tested.PortType, kNetworkPrinter);
    EXPECT_EQ(fieldOf(tested.DriverPrinterName), "");
    EXPECT_EQ(fieldOf(tested.NetAddress), "127.0.0.4");
    EXPECT_EQ(tested.NetPort, 9500);
    EXPECT_EQ(model_->result().netIPVersion, kIpv4);
}

// b_label points at the emulator and a_label at an unused port, so one model can show both
// outcomes of OK.
TEST_F(InstalledPageTest, OkTestsTheDeviceBehindTheChosenQueue) {
    emulator::Options options;
    options.language = "KDXZ";
    emulator::Printer printer(options);
    queues().addMaker("a_label", socketUri(test_support::unusedPort()));
    queues().addMaker("b_label", socketUri(printer.port()));
    open(portOfKind(kSpoolerPrinter));
    page().choosePrinter(1);

    ASSERT_TRUE(model_->ok());
    EXPECT_TRUE(printer.waitUntil([&] { return printer.finishedConnections() >= 1; }, 5s));
    // On success, the choice is stored before the module is bound.
    EXPECT_EQ(owner_.calls, (std::vector<std::string>{"store", "bind"}));
    EXPECT_TRUE(model_->result().accepted);
    EXPECT_EQ(model_->result().port.PortType, kSpoolerPrinter);
    EXPECT_EQ(fieldOf(model_->result().port.DriverPrinterName), "b_label");

    // The first queue's device does not answer: the dialog stays open.
    owner_.calls.clear();
    page().choosePrinter(0);
    // A failed port test shows message 707 alone: store and bind are not reached.
    EXPECT_FALSE(model_->ok());
    EXPECT_EQ(owner_.calls, std::vector<std::string>{"message 707"});
}

}  // namespace
