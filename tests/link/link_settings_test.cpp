/*
 * Checks LinkSettings, which holds the current port, the family, the IP version and whether the
 * program started with command-line parameters. The tests cover the first state, the fitting of
 * the family, command lines that replace the port, reading and writing Config.ini under the
 * current family, the hold-off limit handed on through printer(), and whole-port copies while
 * another thread changes the port. A failed command line or read leaves the held state as it was.
 */
#include "link/link_settings.h"

#include "platform/profile_store.h"
#include "tests/link/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace printer_link;

// Each test gets its own temporary folder and a LinkSettings in its first state.
class LinkSettingsTest : public ::testing::Test {
protected:
    test_support::TempDir folder_;
    LinkSettings settings_;  // each test starts from a program's first state
};

TEST_F(LinkSettingsTest, StartsEmptyWithFamilyOneAndNoIpVersion) {
    LinkSettings &settings = settings_;
    EXPECT_EQ(settings.port().PortType, 0);
    EXPECT_EQ(settings.comType(), 1);
    EXPECT_EQ(settings.netIPVersion(), -1);
    EXPECT_FALSE(settings.startedWithParameters());
}

// Any family other than 1 or 2, such as 3, is stored as 1.
TEST_F(LinkSettingsTest, FamilyOutsideOneAndTwoCountsAsOne) {
    LinkSettings &settings = settings_;
    settings.setComType(2);
    EXPECT_EQ(settings.comType(), 2);
    settings.setComType(3);
    EXPECT_EQ(settings.comType(), 1);
}

// The second command line edits a copy of the current port, so the NET address survives a USBAPI
// change. Only NET changes the IP version.
TEST_F(LinkSettingsTest, CommandLineReplacesThePortAndSetsTheFlag) {
    LinkSettings &settings = settings_;
    ASSERT_TRUE(settings.takeCommandLine(u"NET,192.168.1.20,9100"));
    EXPECT_EQ(settings.port().PortType, kNetworkPrinter);
    EXPECT_EQ(settings.netIPVersion(), 2);
    EXPECT_TRUE(settings.startedWithParameters());
    ASSERT_TRUE(settings.takeCommandLine(u"USBAPI,2"));
    EXPECT_EQ(settings.port().USBAPIIndex, 2);
    EXPECT_EQ(FieldText(settings.port().NetAddress), u"192.168.1.20") << "the working copy started from the current port";
    EXPECT_EQ(settings.netIPVersion(), 2) << "only NET sets the IP version";
}

// "COM,3,9600" is refused, so the port keeps COM2 and the started-with-parameters flag stays
// false.
TEST_F(LinkSettingsTest, FailedCommandLineChangesNothing) {
    LinkSettings &settings = settings_;
    tagPORTINFO port{};
    port.PortType = kSerialPort;
    SetFieldText(port.COMPortName, u"COM2");
    settings.setPort(port);
    EXPECT_FALSE(settings.takeCommandLine(u"COM,3,9600"));
    EXPECT_EQ(FieldText(settings.port().COMPortName), u"COM2");
    EXPECT_FALSE(settings.startedWithParameters());
}

// The same stored PortType=2 reads as kSpoolerPrinter under family 2 and as kParallelPort under
// family 1.
TEST_F(LinkSettingsTest, ReadsAndWritesConfigUnderItsFamily) {
    LinkSettings &settings = settings_;
    platform::ProfileStore store(folder_ / "Config.ini");
    // The temporary ofstream closes at the end of the statement, so the text is on disk before the
    // store reads it.
    std::ofstream(folder_ / "Config.ini") << "[Communication]\nPortType=2\nLPTPortName=LPT2\n";
    settings.setComType(2);
    ASSERT_TRUE(settings.readFrom(store));
    EXPECT_EQ(settings.port().PortType, kSpoolerPrinter);
    settings.setComType(1);
    ASSERT_TRUE(settings.readFrom(store));
    EXPECT_EQ(settings.port().PortType, kParallelPort);
    EXPECT_EQ(FieldText(settings.port().LPTPortName), u"LPT2");

    tagPORTINFO chosen = settings.port();
    chosen.PortType = kSerialPort;
    EXPECT_TRUE(settings.writeTo(store, chosen));
    EXPECT_EQ(store.read("Communication", "PortType", ""), "1");
    EXPECT_EQ(settings.port().PortType, kParallelPort) << "writing does not change the current port";

    // "x" is not a kind, so the read fails and the port stays the parallel one read before.
    std::ofstream(folder_ / "Config.ini") << "[Communication]\nPortType=x\n";
    EXPECT_FALSE(settings.readFrom(store));
    EXPECT_EQ(settings.port().PortType, kParallelPort);
}

// How long a printer may hold off a download: Config.ini's "HoldOffTimeout", kept within 1 s
// and 10 minutes, handed to the exchanges with the port and the reply wait.
TEST_F(LinkSettingsTest, HoldOffLimitComesFromConfigIni) {
    // Traced from the table: 10 is raised to 1000 and 9999999 is lowered to 600000, while "30s",
    // "-5" and an empty value all give 30000.
    LinkSettings &settings = settings_;
    EXPECT_EQ(settings.printer().holdOff, kDefaultHoldOff);
    EXPECT_GE(kDefaultHoldOff, std::chrono::seconds(10)) << "printers writing their FLASH hold off for seconds";
    platform::ProfileStore store(folder_ / "Config.ini");
    for (const auto &[text, limit] : std::vector<std::pair<std::string, int>>{{"45000", 45000},
                                                                             {"1000", 1000},
                                                                             {"10", 1000},
                                                                             {"9999999", 600000},
                                                                             {"30s", 30000},
                                                                             {"-5", 30000},
                                                                             {"", 30000}}) {
        // PortType=7 lets each read succeed, and ReplyTimeout=700 shows that the reply wait
        // travels in the same PrinterPort as the hold-off limit.
        std::ofstream(folder_ / "Config.ini") << "[Communication]\nPortType=7\nReplyTimeout=700\nHoldOffTimeout=" << text
                                              << "\n";
        ASSERT_TRUE(settings.readFrom(store));
        EXPECT_EQ(ReadHoldOff(store), std::chrono::milliseconds(limit)) << text;
        const PrinterPort printer = settings.printer();
        EXPECT_EQ(printer.holdOff, std::chrono::milliseconds(limit)) << text;
        EXPECT_EQ(printer.replyWait, std::chrono::milliseconds(700));
    }
}

// Ports a and b differ in PortType, NetPort and both ends of a 259-unit NetAddress. 259 units plus
// the NUL fill the field, so any copy mixing the two ports shows up as a mismatch.
TEST_F(LinkSettingsTest, ReadersNeverSeeHalfAnUpdate) {
    LinkSettings &settings = settings_;
    tagPORTINFO a{}, b{};
    a.PortType = kSerialPort;
    a.NetPort = 1;
    SetFieldText(a.NetAddress, std::u16string(259, u'a'));
    b.PortType = kNetworkPrinter;
    b.NetPort = 2;
    SetFieldText(b.NetAddress, std::u16string(259, u'b'));
    settings.setPort(a);
    // done is atomic, so the reading loop sees the writer finish; join comes before the count is
    // checked.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) settings.setPort(i % 2 ? a : b);
        done = true;
    });
    int torn = 0;
    while (!done) {
        tagPORTINFO seen = settings.port();
        const char16_t expected = seen.NetPort == 1 ? u'a' : u'b';
        if (seen.NetAddress[0] != expected || seen.NetAddress[258] != expected ||
            seen.PortType != (seen.NetPort == 1 ? kSerialPort : kNetworkPrinter))
            ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
