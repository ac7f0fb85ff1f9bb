// The link's plain exchanges against emulated printers: queries with their reply wait and
// bounds, the port test and the network search, through real sockets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "link/communication_section.h"
#include "link/transactions/transactions.h"
#include "platform/profile_store.h"
#include "tests/link/support/temp_dir.h"
#include "tests/support/emulated_printers.h"

using namespace test_printers;

namespace {

TEST(Query, ReplyWaitComesFromConfigIni) {
    test_support::TempDir folder;
    platform::ProfileStore store(folder.path() / "Config.ini");
    ASSERT_TRUE(store.write("Communication", "PortType", "7"));
    // With only PortType written and no ReplyTimeout key, the wait is the 2000 ms default.
    EXPECT_EQ(printer_link::ReadReplyWait(store), std::chrono::milliseconds(2000));
    // Plain numbers are taken as milliseconds, and 0 stays 0. 9999999 is clamped to 600000, and -1
    // and an empty value fall back to 2000.
    for (const auto &[text, wait] : std::vector<std::pair<std::string, int>>{
             {"5000", 5000}, {"0", 0}, {"9999999", 600000}, {"2s", 2000}, {"-1", 2000}, {"", 2000}}) {
        ASSERT_TRUE(store.write("Communication", "ReplyTimeout", text));
        EXPECT_EQ(printer_link::ReadReplyWait(store), std::chrono::milliseconds(wait)) << text;
    }
}

// Replies of a printer that holds hundreds of objects pass 1,024 bytes by far; only a reply
// past 1 MiB is refused, with the bound in its cause.
TEST(Query, ReplyOverTheCapacityFails) {
    // 1025 is just past 1 KiB and 1 << 20 is exactly 1048576. The last size is one byte past it,
    // so only that one is refused.
    for (const uint64_t padded : {uint64_t(1025), uint64_t(1) << 20, (uint64_t(1) << 20) + 1}) {
        // The long-reply fault pads the printer's reply to the given number of bytes, as the size
        // check below expects.
        auto printer = startPrinter("KDXZ", 64 << 20, emulator::Fault::parse("long-reply=" + std::to_string(padded)));
        const std::string command = "^XA\r\n^HWE:*.*\r\n^XZ";
        const auto reply = printer_link::QueryTransaction(netPort(printer->port()),
                                                          reinterpret_cast<const uint8_t *>(command.data()), command.size(),
                                                          printer_link::kDefaultReplyWait);
        ASSERT_EQ(reply.has_value(), padded <= printer_link::kReplyCapacity) << padded;
        if (reply) {
            EXPECT_EQ(reply->size(), padded);
            // The padded reply still begins with the directory listing that the ^HW command asks
            // for.
            EXPECT_TRUE(reply->starts_with("\r\n- DIR E:*.*\r\n")) << reply->substr(0, 40);
        } else {
            EXPECT_THAT(reply.cause(), ::testing::HasSubstr("longer than 1048576 bytes"));
        }
    }
}

TEST(Query, PrinterThatKeepsSendingEndsTheQuery) {
    // A printer that sends without end makes the query yield no reply.
    auto printer = startPrinter("KDXZ", 64 << 20, emulator::Fault::parse("babble"));
    const std::string command = "^XA\r\n^HWE:*.*\r\n^XZ";
    EXPECT_FALSE(printer_link::QueryTransaction(netPort(printer->port()),
                                                reinterpret_cast<const uint8_t *>(command.data()), command.size(),
                                                printer_link::kDefaultReplyWait));
}

// On a slow line a printer that keeps sending would take many minutes to pass the capacity:
// a reply that still goes on after its time is refused too.
TEST(Query, ReplyThatGoesOnPastItsTimeEndsTheQuery) {
    emulator::Options options;
    // A pty stands in for a serial line, and the babbling starts only once the query has arrived.
    options.transport = emulator::Options::Transport::Pty;
    options.fault = emulator::Fault::parse("babble=after-query");
    emulator::Printer printer(options);
    const std::string command = "^XA\r\n^HWE:*.*\r\n^XZ";
    const auto reply = printer_link::QueryTransaction(serialPort(printer.ptyPath()),
                                                      reinterpret_cast<const uint8_t *>(command.data()), command.size(),
                                                      printer_link::kDefaultReplyWait, std::chrono::milliseconds(300));
    ASSERT_FALSE(reply.has_value());
    // The cause names the limit and how many bytes had come by then.
    EXPECT_THAT(reply.cause(), ::testing::ContainsRegex("reply still went on 300 ms after it began \\([0-9]+ bytes\\)"));
}

TEST(PortTest, OpensReachablePortsOnly) {
    auto printer = startPrinter("KDXZ");
    EXPECT_TRUE(printer_link::TestPort(netPort(printer->port())));
    auto refusing = startPrinter("KDXZ", 64 << 20, emulator::Fault::parse("refuse"));
    // The refuse fault makes the emulator reject connections, so the test fails.
    EXPECT_FALSE(printer_link::TestPort(netPort(refusing->port())));
    printer_link::tagPORTINFO unknown{};
    unknown.PortType = 9;
    // PortType 9 is no known kind, so TestPort reports false.
    EXPECT_FALSE(printer_link::TestPort(unknown));
}

TEST(NetworkSearch, AddressesEndAtTheirMarks) {
    struct Case {
        const char *reply;
        std::vector<std::string> addresses;
    };
    // Only addresses ended by '@' are taken: trailing text without a mark is dropped, and a reply
    // with no mark gives none.
    const Case cases[] = {
        {"10.0.0.1@10.0.0.2@10.0.0.3@", {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
        {"10.0.0.1@10.0.0.2@10.0.0.3", {"10.0.0.1", "10.0.0.2"}},
        {"10.0.0.1", {}},
        {"", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(printer_link::SplitAddresses(c.reply, 1024), c.addresses) << c.reply;
}

TEST(NetworkSearch, FindsPrintersOnConfiguredLoopbackNetworksOnly) {
    auto printer = startPrinter("KDXZ");
    // The environment limits the search to the single loopback address and to the emulator's port.
    setenv("KDX_SEARCH_NETWORKS", "127.0.0.1/32", 1);
    setenv("KDX_SEARCH_PORT", std::to_string(printer->port()).c_str(), 1);
    printer_link::SearchStatus status;
    const auto found = printer_link::SearchNetworkPrinters(netPort(0), 2, status);
    EXPECT_EQ(found, std::vector<std::string>{"127.0.0.1"});
    // The status counts one printer found and one finished search.
    EXPECT_EQ(status.NetFound.load(), 1);
    EXPECT_EQ(status.Done.load(), 1);

    // Once the emulator is stopped, the same search finds nothing and counts nothing.
    printer->stop();
    printer_link::SearchStatus none;
    EXPECT_TRUE(printer_link::SearchNetworkPrinters(netPort(0), 2, none).empty());
    EXPECT_EQ(none.NetFound.load(), 0);
    // The variables are cleared so later tests search as usual.
    unsetenv("KDX_SEARCH_NETWORKS");
    unsetenv("KDX_SEARCH_PORT");
}

}  // namespace
