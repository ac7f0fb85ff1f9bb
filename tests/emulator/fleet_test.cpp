// A fleet: many printers of one language served by one thread, each with its own port,
// memory, state and records.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/emulator/emulator_client.h"
#include "tests/emulator/monitor_status.h"

namespace emulator_test {
namespace {

using emulator::Fleet;
using emulator::Memory;

// Port 0 leaves the choice to the printer; as the first test shows, every printer of a fleet then
// gets its own nonzero port.
emulator::Options optionsFor(const std::string &language, uint16_t port = 0) {
    emulator::Options options;
    options.language = language;
    options.port = port;
    return options;
}

// A port that was free a moment ago, with `count` after it.
uint16_t freeBasePort() {
    // Binding to loopback port 0 makes the system pick a free port, read back with getsockname;
    // the socket closes on return, so the port may be taken before the caller uses it, which its
    // caller retries around.
    Fd socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(socket.get(), reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(socket.get(), reinterpret_cast<sockaddr *>(&address), &size);
    return ntohs(address.sin_port);
}

TEST(Fleet, EachPrinterHasItsOwnPortMemoryAndState) {
    Fleet fleet(optionsFor("KDXE"), 20);
    ASSERT_EQ(fleet.size(), 20u);
    std::set<uint16_t> ports;
    for (size_t i = 0; i < fleet.size(); ++i) ports.insert(fleet[i].port());
    EXPECT_EQ(ports.size(), 20u);
    EXPECT_FALSE(ports.contains(0));

    // Each change goes to one printer only; the loop then checks that no other printer's status,
    // flash or stream count shows it.
    fleet[3].setState(emulator::PrinterState::parse("head-open"));
    fleet[17].setState(emulator::PrinterState::parse("paper-jam"));
    deliver(fleet[5], "GK\"LOGO\"\r\n");
    ASSERT_TRUE(fleet[9].addObject(Memory::Flash, {"a", emulator::ObjectKind::BitmapFont, "", "font"}));
    for (size_t i = 0; i < fleet.size(); ++i) {
        const std::string reply = query(fleet[i], statusQuery("KDXE"));
        const std::string expected = i == 3 ? "Printhead Up (Open)" : i == 17 ? "Excessive Media Fedding" : "No Error";
        EXPECT_EQ(decodeStatus("KDXE", reply), expected) << "printer " << i;
        EXPECT_EQ(fleet[i].objects(Memory::Flash).size(), i == 9 ? 1u : 0u) << "printer " << i;
        // Every query opens a connection of its own and adds one stream, so printer 5 also has the
        // stream of its delivery.
        EXPECT_EQ(fleet[i].receivedStreams().size(), i == 5 ? 2u : 1u) << "printer " << i;
    }
}

TEST(Fleet, PrintersTakeConsecutivePortsFromTheGivenOne) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const uint16_t base = freeBasePort();
        // Bases near the top are skipped so that three consecutive ports stay below 65536.
        if (base > 65000) continue;
        try {
            Fleet fleet(optionsFor("KDXZ", base), 3);
            for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fleet[i].port(), base + i);
            return;
        } catch (const emulator::EmulatorError &) {
            // Another program took one of the ports meanwhile: try elsewhere.
        }
    }
    FAIL() << "no three free ports in a row";
}

TEST(Fleet, ABusyPortFailsTheWholeFleetAndReleasesTheRest) {
    // Other tests open ports meanwhile: a round where a neighbouring port was taken by one of
    // them says nothing about this fleet, so it is tried again on other ports.
    bool shown = false;
    // The holder's port is the fleet's second one, since the fleet starts one below it; a busy
    // port below 2 would make that start port 0.
    for (int round = 0; round < 5 && !shown; ++round) {
        emulator::Printer holder(optionsFor("KDXZ"));
        const uint16_t busy = holder.port();
        if (busy < 2) GTEST_SKIP();
        std::string failure;
        try {
            Fleet fleet(optionsFor("KDXZ", uint16_t(busy - 1)), 3);
            FAIL() << "a fleet on a busy port";
        } catch (const emulator::EmulatorError &error) {
            failure = error.what();
        }
        // Only a failure naming the holder's port shows the collision this test is about; any
        // other is another program's, and the round is repeated.
        if (failure.find(std::to_string(busy)) == std::string::npos) continue;
        shown = true;
        // The first printer had opened busy - 1 before the second failed; a refused connection
        // there shows it was closed again.
        EXPECT_EQ(connectError(uint16_t(busy - 1)), ECONNREFUSED) << "the printer before it is closed again";
    }
    EXPECT_TRUE(shown) << "no round found its neighbouring ports free";
    // A fleet of two starting at 65535 would need port 65536, and a fleet of none is refused too.
    EXPECT_THROW(Fleet(optionsFor("KDXZ", 65535), 2), emulator::EmulatorError);
    EXPECT_THROW(Fleet(optionsFor("KDXZ"), 0), emulator::EmulatorError);
}

TEST(Fleet, PrintersOnPseudoTerminalsHaveATerminalEach) {
    emulator::Options options = optionsFor("KDXA");
    options.transport = emulator::Options::Transport::Pty;
    Fleet fleet(options, 2);
    ASSERT_NE(fleet[0].ptyPath(), fleet[1].ptyPath());
    // Only printer 1 gets paper-out, so each terminal must reach its own printer's state.
    fleet[1].setState(emulator::PrinterState::parse("paper-out"));
    for (size_t i = 0; i < 2; ++i) {
        TerminalClient terminal(fleet[i].ptyPath());
        EXPECT_EQ(decodeStatus("KDXA", exchange(fleet[i], terminal.fd(), statusQuery("KDXA"))),
                  i == 1 ? "Paper Out" : "No Error");
    }
}

TEST(Fleet, PrintersShareTheLogFolderWithoutWritingOverEachOther) {
    // The folder is emptied before and after, so the numbering below starts afresh.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "emulator-fleet-log";
    std::filesystem::remove_all(folder);
    emulator::Options options = optionsFor("KDXT");
    options.logDir = folder;
    {
        // The files are read only after the fleet is destroyed at the closing brace.
        Fleet fleet(options, 3);
        deliver(fleet[0], "zero");
        deliver(fleet[2], "two");
        deliver(fleet[1], "one");
    }
    auto read = [&](const char *file) {
        std::ifstream in(folder / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The numbers follow the order of delivery across the whole fleet, not the printer index:
    // printer 2 delivered second and wrote 0002.
    EXPECT_EQ(read("0001.bin"), "zero");
    EXPECT_EQ(read("0002.bin"), "two");
    EXPECT_EQ(read("0003.bin"), "one");
    std::filesystem::remove_all(folder);
}

TEST(Fleet, StoppingOnePrinterLeavesTheOthersServing) {
    Fleet fleet(optionsFor("KDXZ"), 3);
    const uint16_t stopped = fleet[1].port();
    fleet[1].stop();
    EXPECT_EQ(connectError(stopped), ECONNREFUSED);
    EXPECT_EQ(decodeStatus("KDXZ", query(fleet[2], statusQuery("KDXZ"))), "No Error");
    // A second stop on a stopped fleet must be harmless; afterwards even printer 0 refuses
    // connections.
    fleet.stop();
    fleet.stop();
    EXPECT_EQ(connectError(fleet[0].port()), ECONNREFUSED);
}

}  // namespace
}  // namespace emulator_test
