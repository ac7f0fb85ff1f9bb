// Each fault mode seen from a client on a real socket (or the pseudo-terminal).
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/emulator/emulator_client.h"
#include "tests/emulator/sample_payloads.h"

namespace emulator_test {
namespace {

using emulator::Fault;

// A KDXZ directory query and a graphic download.
const std::string kQuery = "^XA\r\n^HWR:*.*\r\n^XZ";
// The announced size is taken from the file itself, so the download is complete and the printer
// stores it in RAM as LOGO.BMP, which the first test waits for.
const std::string kBmp = bmpFile(patternArt(8, 2));
const std::string kDownload = "~DYR:LOGO,B,B," + std::to_string(kBmp.size()) + ",," + kBmp;

// Goes through Fault::parse, so each test also exercises the command-line form of its fault; every
// other option keeps its default.
std::unique_ptr<emulator::Printer> start(const std::string &fault) {
    emulator::Options options;
    options.fault = Fault::parse(fault);
    return std::make_unique<emulator::Printer>(options);
}

// Both the directory's heading and its closing line are required, so a reply cut before its end
// does not count.
bool isDirectoryReply(const std::string &reply) {
    return reply.find("DIR R:*.*") != std::string::npos && reply.find("bytes free\r\n") != std::string::npos;
}

TEST(FaultMode, NoAnswerAppliesEverythingButNeverReplies) {
    auto printer = start("no-answer");
    TcpClient client(printer->port());
    client.send(kDownload + kQuery);
    // Waiting until every byte was received and the download applied makes the silence below mean
    // that replies were withheld, not that nothing was processed yet.
    ASSERT_TRUE(printer->waitUntil([&] { return receivedBytes(*printer) == kDownload.size() + kQuery.size(); }, 5s));
    ASSERT_TRUE(printer->waitUntil([&] { return printer->object(emulator::Memory::Ram, "LOGO.BMP").has_value(); }, 5s));
    EXPECT_TRUE(staysQuiet(client.fd(), 150ms));
    EXPECT_EQ(printer->repliesSent(), 0u);

    // A default Fault lifts the mode on the same open connection, which must then answer normally.
    printer->setFault(Fault{});
    EXPECT_TRUE(isDirectoryReply(exchange(*printer, client, kQuery)));
}

TEST(FaultMode, SlowWaitsBeforeEachReply) {
    auto printer = start("slow=150ms");
    EXPECT_EQ(printer->fault().delay, 150ms);
    TcpClient client(printer->port());
    // Timing starts before the send: nothing may arrive in the first 60 ms of the 150 ms delay,
    // and the whole reply may not come before 150 ms have passed.
    const auto start = std::chrono::steady_clock::now();
    client.send(kQuery);
    EXPECT_TRUE(staysQuiet(client.fd(), 60ms)) << "no reply before the delay";
    const std::string reply = readReply(client.fd(), 3s);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_TRUE(isDirectoryReply(reply));
}

TEST(FaultMode, DropAfterResetsTheConnectionAfterThatManyBytes) {
    auto printer = start("drop-after=20");
    // Run twice to show that the drop applies to each new connection, not once per printer; the
    // first 20 bytes end inside the download, so neither the graphic nor the query reaches the
    // printer whole.
    for (int connection = 0; connection < 2; ++connection) {
        TcpClient client(printer->port());
        client.send(kDownload + kQuery);
        const Closing end = readUntilClosed(client.fd(), 3s);
        EXPECT_TRUE(end.closed);
        EXPECT_EQ(end.bytes, "") << "no reply";
        // The last stream recorded is this connection's, holding exactly the first 20 bytes sent.
        EXPECT_EQ(printer->receivedStreams().back(), (kDownload + kQuery).substr(0, 20));
    }
    EXPECT_FALSE(printer->object(emulator::Memory::Ram, "LOGO.BMP")) << "the download was cut";

    printer->setFault(Fault{});
    // query opens a fresh connection, so this shows that new connections are served once the mode
    // is lifted.
    EXPECT_TRUE(isDirectoryReply(query(*printer, kQuery)));
}

// With zero the connection is closed before anything is read, yet the printer still records it as
// an empty stream.
TEST(FaultMode, DropAfterZeroDropsAtConnect) {
    auto printer = start("drop-after=0");
    TcpClient client(printer->port());
    EXPECT_TRUE(readUntilClosed(client.fd(), 3s).closed);
    EXPECT_EQ(printer->receivedStreams().back(), "");
}

TEST(FaultMode, BabbleSendsWithoutEndFromTheConnect) {
    auto printer = start("babble");
    TcpClient client(printer->port());
    // readReply stops at its 16,384-byte limit; reaching it with a 200 ms idle allowance shows the
    // printer kept sending with no query at all.
    const std::string bytes = readReply(client.fd(), 3s, 200ms, 16384);
    EXPECT_EQ(bytes.size(), 16384u) << "nothing was asked";
}

TEST(FaultMode, BabbleAfterQueryAnswersThenKeepsSending) {
    auto printer = start("babble=after-query");
    TcpClient client(printer->port());
    EXPECT_TRUE(staysQuiet(client.fd(), 100ms)) << "quiet until asked";
    client.send(kQuery);
    // The directory reply alone is far shorter than the limit, so reaching 16,384 bytes means the
    // sending went on after it.
    const std::string bytes = readReply(client.fd(), 3s, 200ms, 16384);
    ASSERT_EQ(bytes.size(), 16384u);
    EXPECT_TRUE(isDirectoryReply(bytes.substr(0, 200))) << "the reply comes first";
}

TEST(FaultMode, LongReplyPadsEveryReplyPastTheHostsBuffer) {
    // Without a value the padding defaults to 2048 bytes; with one, the whole reply is padded to
    // exactly that length.
    for (const auto &[fault, length] : {std::pair<std::string, size_t>{"long-reply", 2048}, {"long-reply=5000", 5000}}) {
        auto printer = start(fault);
        const std::string reply = query(*printer, kQuery);
        EXPECT_EQ(reply.size(), length) << fault;
        EXPECT_TRUE(isDirectoryReply(reply.substr(0, 1024))) << "the real reply is within the first 1,024 bytes";
    }
}

TEST(FaultMode, RefuseMakesConnectionsFailAndCanBeLifted) {
    auto printer = start("refuse");
    const uint16_t port = printer->port();
    // The listening port is assigned even while connections are refused, so the later lifting can
    // be checked against the same number.
    ASSERT_NE(port, 0);
    EXPECT_EQ(connectError(port), ECONNREFUSED);

    printer->setFault(Fault{});
    EXPECT_EQ(printer->port(), port) << "the port is kept";
    EXPECT_TRUE(isDirectoryReply(query(*printer, kQuery)));

    printer->setFault(Fault::parse("refuse"));
    EXPECT_EQ(connectError(port), ECONNREFUSED);
}

TEST(FaultMode, PseudoTerminalTakesTheFaultsThatNeedNoConnection) {
    emulator::Options options;
    options.transport = emulator::Options::Transport::Pty;
    // refuse and drop-after act on connections, so a pseudo-terminal printer refuses both at
    // construction and later through setFault.
    for (const char *tcpOnly : {"refuse", "drop-after=5"}) {
        options.fault = Fault::parse(tcpOnly);
        EXPECT_THROW(emulator::Printer{options}, emulator::EmulatorError) << tcpOnly;
    }
    options.fault = Fault::parse("no-answer");
    emulator::Printer printer(options);
    EXPECT_THROW(printer.setFault(Fault::parse("refuse")), emulator::EmulatorError);
    TerminalClient terminal(printer.ptyPath());
    terminal.send(kQuery);
    // no-answer needs no connection: the printer reads every byte from the terminal yet stays
    // silent.
    ASSERT_TRUE(printer.waitUntil([&] { return receivedBytes(printer) == kQuery.size(); }, 5s));
    EXPECT_TRUE(staysQuiet(terminal.fd(), 100ms));

    // long-reply also applies on the terminal, padding the reply to 3000 bytes.
    printer.setFault(Fault::parse("long-reply=3000"));
    EXPECT_EQ(exchange(printer, terminal.fd(), kQuery).size(), 3000u);
}

struct FaultText {
    std::string text;
    std::string name;  // as the fault names itself; empty: refused
};

// Quotes the text in gtest's parameter output so that the empty case stays visible.
void PrintTo(const FaultText &fault, std::ostream *out) { *out << '"' << fault.text << '"'; }

class FaultParsing : public ::testing::TestWithParam<FaultText> {};

TEST_P(FaultParsing, ReadsTheCommandLineForm) {
    const FaultText &c = GetParam();
    if (c.name.empty()) {
        EXPECT_THROW(Fault::parse(c.text), emulator::EmulatorError);
    } else {
        EXPECT_EQ(Fault::parse(c.text).name(), c.name);
    }
}

// Names come back normalised: seconds become milliseconds, a bare number counts as milliseconds,
// long-reply gains its 2048 default and hold-off its @65536 size; a zero or missing size, a
// missing value, a negative or exponent number, an argument on refuse, and an unknown or empty
// name are refused.
INSTANTIATE_TEST_SUITE_P(Table, FaultParsing,
                         ::testing::Values(FaultText{"none", "none"}, FaultText{"no-answer", "no-answer"},
                                           FaultText{"slow=300ms", "slow=300ms"}, FaultText{"slow=2s", "slow=2000ms"},
                                           FaultText{"slow=40", "slow=40ms"}, FaultText{"drop-after=100", "drop-after=100"},
                                           FaultText{"babble", "babble"}, FaultText{"babble=after-query", "babble=after-query"},
                                           FaultText{"long-reply", "long-reply=2048"},
                                           FaultText{"long-reply=1500", "long-reply=1500"}, FaultText{"refuse", "refuse"},
                                           FaultText{"hold-off=2s", "hold-off=2000ms@65536"},
                                           FaultText{"hold-off=1500ms@4096", "hold-off=1500ms@4096"},
                                           FaultText{"hold-off", ""}, FaultText{"hold-off=2s@0", ""},
                                           FaultText{"hold-off=2s@", ""}, FaultText{"hold-off=@100", ""},
                                           FaultText{"slow", ""}, FaultText{"slow=fast", ""}, FaultText{"slow=-5ms", ""},
                                           FaultText{"drop-after", ""}, FaultText{"drop-after=1e3", ""},
                                           FaultText{"babble=now", ""}, FaultText{"refuse=1", ""}, FaultText{"", ""},
                                           FaultText{"explode", ""}));

}  // namespace
}  // namespace emulator_test
