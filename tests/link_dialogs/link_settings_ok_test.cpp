// OK of the link settings dialog: the port test through the communication library against an
// emulated printer and a closed loopback port, then storing the choice and binding its module.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/dialogs/link_settings_model.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace {

using namespace link_dialog_tests;
using namespace std::chrono_literals;

// Tests that OK on the link settings model runs a port test first, and only when the port opens
// asks the owner to store the language and memory choice and then bind its module. The reachable
// cases use an emulated printer that answers over TCP or a pseudo-terminal. The unreachable cases,
// and a port test that throws, end with message 707 and nothing stored. RecordingOwner logs every
// owner call in order, so each test compares the whole sequence. FakeDevices replaces the port
// test wherever no emulator is needed.
std::unique_ptr<emulator::Printer> startPrinter(emulator::Options::Transport transport) {
    emulator::Options options;
    options.language = "KDXT";
    options.transport = transport;
    return std::make_unique<emulator::Printer>(options);
}

// Builds a serial port entry that names the given device path with flow control off. The same
// helper serves the emulator's terminal and a path that does not exist.
tagPORTINFO serialDevice(const std::string &path) {
    tagPORTINFO port = portOfKind(kSerialPort);
    setField(port.COMPortName, path);
    port.FlowControl = kNoFlow;
    return port;
}

TEST(LinkSettingsOk, NetworkPortTestReachesTheEmulatedPrinter) {
    auto printer = startPrinter(emulator::Options::Transport::Tcp);
    RecordingOwner owner;
    // No device doubles are passed here, and the connection count checked below shows that the
    // port test really reached the emulator's TCP port.
    LinkSettingsModel model(inputsFor(networkPort("127.0.0.1", printer->port()), "KDXT", "RAM", kIpv4), owner);
    model.open();
    ASSERT_TRUE(model.ok());
    // Waits up to five seconds for at least one finished connection, because the emulator may
    // close its side after ok() has already returned.
    EXPECT_TRUE(printer->waitUntil([&] { return printer->finishedConnections() >= 1; }, 5s));
    // Store comes before bind, and both follow a port test that succeeded.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"store", "bind"}));
    EXPECT_EQ(owner.storedChoices, (std::vector<std::pair<std::string, std::string>>{{"KDXT", "RAM"}}));

    const LinkDialogResult &result = model.result();
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.language, "KDXT");
    EXPECT_EQ(printer_link::MemoryName(result.memory), "RAM");
    EXPECT_EQ(result.port.PortType, kNetworkPrinter);
    EXPECT_EQ(fieldOf(result.port.NetAddress), "127.0.0.1");
    EXPECT_EQ(result.port.NetPort, printer->port());
    EXPECT_EQ(result.netIPVersion, kIpv4);
}

TEST(LinkSettingsOk, SerialPortTestOpensTheEmulatedPrintersTerminal) {
    auto printer = startPrinter(emulator::Options::Transport::Pty);
    RecordingOwner owner;
    LinkSettingsModel model(inputsFor(serialDevice(printer->ptyPath())), owner);
    model.open();
    // A serial port kind opens on the serial page, and the rest of the test only means something
    // there, so a wrong page stops it.
    ASSERT_EQ(model.visiblePage(), LinkPage::Serial);
    EXPECT_TRUE(model.ok());
    // An empty message list shows that the pseudo-terminal opened without a 707.
    EXPECT_TRUE(owner.messages.empty());
    EXPECT_EQ(shortFieldOf(model.result().port.COMPortName), printer->ptyPath());
}

struct UnreachableCase {
    const char *what;
    std::function<tagPORTINFO()> port;
    int netIPVersion;
};

// Gives gtest a readable name for each parameter instead of a byte dump.
void PrintTo(const UnreachableCase &c, std::ostream *out) { *out << c.what; }

class LinkSettingsOkUnreachable : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(LinkSettingsOkUnreachable, Shows707AndStoresNothing) {
    RecordingOwner owner;
    // The port comes from the stored lambda, so test_support::unusedPort() is called when this
    // case runs, not when the suite is registered.
    LinkSettingsModel model(inputsFor(GetParam().port(), "KDXZ", "RAM", GetParam().netIPVersion), owner);
    model.open();
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(owner.calls, std::vector<std::string>{"message 707"});
    EXPECT_FALSE(model.result().accepted);
}

// Three unreachable ports: a loopback port with no listener, an empty address with port 0 and no
// IP version, and a serial path that is absent from the filesystem.
INSTANTIATE_TEST_SUITE_P(
    Ports, LinkSettingsOkUnreachable,
    ::testing::Values(
        UnreachableCase{"closed loopback port",
                        [] { return networkPort("127.0.0.1", test_support::unusedPort()); }, kIpv4},
        UnreachableCase{"no address after a restart", [] { return networkPort("", 0); }, kNoIpVersion},
        UnreachableCase{"missing serial device", [] { return serialDevice("/nonexistent/tty0"); }, kNoIpVersion}));

// Says whether the owner's store and bind succeed, and gives the exact call log expected.
struct StoreBindCase {
    bool stores, binds;
    std::vector<std::string> calls;
};

void PrintTo(const StoreBindCase &c, std::ostream *out) {
    *out << (c.stores ? "stored, " : "not stored, ") << (c.binds ? "bound" : "not bound");
}

class LinkSettingsOkChoice : public ::testing::TestWithParam<StoreBindCase> {};

// Choosing KDXC after opening with KDXZ and RAM turns the stored choice into KDXC with FLASH. OK
// still closes as accepted when store or bind fails.
TEST_P(LinkSettingsOkChoice, StoresThenBindsAndClosesEvenWhenEitherFails) {
    const StoreBindCase &c = GetParam();
    RecordingOwner owner;
    owner.storeSucceeds = c.stores;
    owner.bindSucceeds = c.binds;
    FakeDevices fake;
    LinkSettingsModel model(inputsFor(portOfKind(kSerialPort), "KDXZ", "RAM"), owner, fake.devices());
    model.open();
    model.chooseLanguage(model.languages().find("KDXC"));
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(owner.calls, c.calls);
    EXPECT_EQ(owner.storedChoices, (std::vector<std::pair<std::string, std::string>>{{"KDXC", "FLASH"}}));
    EXPECT_EQ(owner.boundModules, std::vector<std::string>{"KDXC"});
    EXPECT_TRUE(model.result().accepted);
    EXPECT_EQ(model.result().language, "KDXC");
    EXPECT_EQ(printer_link::MemoryName(model.result().memory), "FLASH");
}

// A failed store puts message 201 right after "store", and bind still runs. A failed bind adds
// message 400 at the end. When both fail the log holds four entries.
INSTANTIATE_TEST_SUITE_P(Outcomes, LinkSettingsOkChoice,
                         ::testing::Values(StoreBindCase{true, true, {"store", "bind"}},
                                           StoreBindCase{false, true, {"store", "message 201", "bind"}},
                                           StoreBindCase{true, false, {"store", "bind", "message 400"}},
                                           StoreBindCase{false, false,
                                                         {"store", "message 201", "bind", "message 400"}}));

TEST(LinkSettingsOk, AThrowingPortTestCountsAsAPortThatCannotBeOpened) {
    RecordingOwner owner;
    FakeDevices fake;
    LinkDevices devices = fake.devices();
    // The replaced port test throws instead of returning an Outcome, and the model treats this as
    // a port that cannot be opened.
    devices.testPort = [](const tagPORTINFO &) -> platform::Outcome {
        throw CommunicationException(CommunicationError::DeviceNotFound, "gone");
    };
    LinkSettingsModel model(inputsFor(portOfKind(kSerialPort)), owner, devices);
    model.open();
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(owner.calls, std::vector<std::string>{"message 707"});
}

}  // namespace
