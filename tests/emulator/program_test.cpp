// The printer-emulator program as scripts use it: started with arguments, it prints its
// "listening" line, serves, and ends cleanly on SIGTERM or SIGINT; bad usage ends with 2.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "generated/project_version.h"
#include "tests/emulator/child_program.h"
#include "tests/emulator/emulator_client.h"
#include "tests/emulator/module_client.h"
#include "tests/emulator/monitor_status.h"
#include "tests/emulator/sample_payloads.h"
#include "tests/emulator/stored_glyphs.h"
#include "tools/printer-emulator/graphic_decoding.h"

namespace emulator_test {
namespace {

// The emulator program running with its standard input, output and error on pipes.
class Program : public ChildProgram {
public:
    // Runs the program named by EMULATOR_PROGRAM with the given arguments, with its standard
    // streams on pipes.
    explicit Program(const std::vector<std::string> &args) : ChildProgram(EMULATOR_PROGRAM, args) {}
};

uint16_t portOf(const std::string &line) {
    const size_t colon = line.rfind(':');
    return colon == std::string::npos ? 0 : static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
}

// One query on a connection of its own to a printer of the program.
std::string ask(uint16_t port, const std::string &bytes) {
    // A fresh connection for each query, so a printer's state is read without depending on earlier
    // connections.
    TcpClient client(port);
    client.send(bytes);
    return readReply(client.fd(), 3s, 20ms);
}

// Bytes that ask for no reply, on a connection of their own, once the printer has read them.
void sendTo(uint16_t port, const std::string &bytes) {
    TcpClient client(port);
    client.send(bytes);
    // Shutting down the write side ends the stream. Waiting for the printer to close shows it has
    // read and finished the connection before the test checks the program's output.
    client.shutdownWrite();
    readUntilClosed(client.fd(), 5s);
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string readAll(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Program, ServesOnTcpLogsTheStreamAndEndsCleanlyOnSignals) {
    // The test needs the KDXZ module to build the memory query and read its reply, so it is
    // skipped when that module is absent.
    if (!moduleAvailable("KDXZ")) GTEST_SKIP() << "KDXZ is not built";
    const ModuleClient module("KDXZ");
    const std::filesystem::path log = std::filesystem::path(testing::TempDir()) / "emulator-program-log";
    for (int signal : {SIGTERM, SIGINT}) {
        // Each signal gets a fresh log folder; otherwise the second run would write 0002.bin and
        // the check of 0001.bin would see the first run's stream.
        std::filesystem::remove_all(log);
        // Port 0 lets the system choose a free port, which is read back from the listening line.
        Program program({"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--flash", "5G", "--log", log.string()});
        const std::string line = program.firstLine();
        ASSERT_TRUE(line.starts_with("listening 127.0.0.1:")) << line << program.errors();
        const uint16_t port = portOf(line);
        ASSERT_NE(port, 0);

        const std::string command = *module.memoryQuery(1);
        TcpClient client(port);
        client.send(command);
        // "--flash 5G" must be reported as 5 << 30 = 5368709120 free bytes.
        EXPECT_EQ(module.freeBytes(1, readReply(client.fd())), int64_t(5) << 30);
        client.shutdownWrite();
        // Waiting for the close makes the whole stream reach the log before the signal stops the
        // program.
        EXPECT_TRUE(readUntilClosed(client.fd(), 5s).closed);

        EXPECT_EQ(program.stop(signal), 0) << "signal " << signal;
        // The log holds exactly the bytes the client sent, no more.
        EXPECT_EQ(readAll(log / "0001.bin"), command);
    }
    std::filesystem::remove_all(log);
}

TEST(Program, ServesOnAPseudoTerminalInTheGivenState) {
    Program program({"--language", "KDXA", "--pty", "--state", "paper-out"});
    const std::string line = program.firstLine();
    ASSERT_TRUE(line.starts_with("listening /dev/pts/")) << line << program.errors();
    // The device path is whatever follows "listening ".
    TerminalClient terminal(line.substr(std::string("listening ").size()));
    terminal.send(statusQuery("KDXA"));
    EXPECT_EQ(decodeStatus("KDXA", readReply(terminal.fd(), 3s, 100ms)), "Paper Out");
    EXPECT_EQ(program.stop(SIGTERM), 0);
}

TEST(Program, HelpDescribesStatesAndFaults) {
    Program program({"--help"});
    EXPECT_EQ(program.wait(), 0);
    const std::string text = program.output();
    for (const char *word : {"--tcp", "--pty", "--log", "--count", "--render", "--label", "state INDEX STATE", "paper-out",
                             "drop-after=N", "babble=after-query", "refuse"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST(Program, VersionIsOneLineAndEndsWithStatusZero) {
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--language", "KDXZ", "--version"}}) {
        Program program(args);
        EXPECT_EQ(program.wait(), 0);
        EXPECT_EQ(program.output(), std::string("printer-emulator ") + kdx::kProjectVersion + "\n");
    }
}

TEST(Program, ABusyPortEndsWithStatusOne) {
    // The holder's port is already bound, so the program's bind fails and it must end with status
    // 1.
    emulator::Printer holder{emulator::Options{}};
    Program program({"--language", "KDXZ", "--tcp", "127.0.0.1:" + std::to_string(holder.port())});
    EXPECT_EQ(program.wait(), 1);
    EXPECT_NE(program.errors().find("bind"), std::string::npos);
}

// Printers of a fleet each answer their status query with the state their input line gave.
TEST(Program, AFleetTakesStateChangesOnItsInput) {
    constexpr size_t kPrinters = 50;
    Program program({"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--count", std::to_string(kPrinters)});
    std::vector<uint16_t> ports;
    for (size_t i = 0; i < kPrinters; ++i) {
        // A fleet prints one listening line per printer before any input is read.
        const std::string line = program.nextLine();
        ASSERT_TRUE(line.starts_with("listening 127.0.0.1:")) << i << ": " << line << program.errors();
        ports.push_back(portOf(line));
    }
    EXPECT_EQ(std::set<uint16_t>(ports.begin(), ports.end()).size(), kPrinters) << "a port each";

    // Every seventh printer changes; one line is refused on the way and the rest go on.
    std::map<size_t, std::string> expected;
    // Printers 0, 7, 14, 21, 28, 35, 42 and 49 change: odd indexes to paper-out+paused, even ones
    // to head-open. Each accepted change is echoed on standard output.
    for (size_t i = 0; i < kPrinters; i += 7) {
        const char *state = i % 2 ? "paper-out+paused" : "head-open";
        ASSERT_TRUE(program.tell("state " + std::to_string(i) + " " + state + "\n"));
        EXPECT_EQ(program.nextLine(), "state " + std::to_string(i) + " " + state);
        expected[i] = i % 2 ? "Paper Out / Paused" : "Head Up";
        // The bad line for printer 3 is reported on standard error; printer 3 keeps its state, so
        // it still reads "No Error" below.
        if (i == 14) {
            program.tell("state 3 on-fire\n");
            EXPECT_NE(program.nextError().find("on-fire"), std::string::npos);
        }
    }
    // Two lines in one write are taken in order, so printer 8, which the loop never touched, ends
    // up paused.
    program.tell("state 8 ready\nstate 8 paused\n");
    EXPECT_EQ(program.nextLine(), "state 8 ready");
    EXPECT_EQ(program.nextLine(), "state 8 paused");
    expected[8] = "Paused";

    for (size_t i = 0; i < kPrinters; ++i) {
        // Every printer whose state was not changed still reports ready.
        const std::string want = expected.contains(i) ? expected[i] : "No Error";
        EXPECT_EQ(decodeStatus("KDXZ", ask(ports[i], statusQuery("KDXZ"))), want) << "printer " << i;
    }
    EXPECT_EQ(program.stop(SIGTERM), 0);
}

TEST(Program, BadInputLinesAreReportedAndTheProgramGoesOn) {
    Program alone({"--language", "KDXT", "--tcp", "127.0.0.1:0"});
    const uint16_t port = portOf(alone.firstLine());
    // Each refused line is paired with a word its error message must contain.
    const std::string refused[][2] = {
        {"state 0 paper-out\n", "give state STATE"},  // a printer alone takes no index
        {"state\n", "give state STATE"},
        {"state label-waiting\n", "cannot report"},
        {"fault explode\n", "bad fault"},
        {"print now\n", "unknown command"},
    };
    for (const auto &[line, mention] : refused) {
        alone.tell(line);
        const std::string error = alone.nextError();
        EXPECT_NE(error.find(mention), std::string::npos) << line << " gave " << error;
    }
    // Blank and comment lines get no reply, so the next two output lines must be the echoes of the
    // two commands.
    alone.tell("\n# comments and blank lines are skipped\nstate paper-out\nfault slow=10ms\n");
    EXPECT_EQ(alone.nextLine(), "state paper-out");
    EXPECT_EQ(alone.nextLine(), "fault slow=10ms");
    EXPECT_EQ(decodeStatus("KDXT", ask(port, statusQuery("KDXT"))), "Out of paper");
    // Without input the printer serves on.
    alone.closeInput();
    EXPECT_EQ(decodeStatus("KDXT", ask(port, statusQuery("KDXT"))), "Out of paper");
    EXPECT_EQ(alone.stop(SIGINT), 0);
}

// The rows are written as two uppercase hex digits per byte, after the total byte count and the
// bytes per row, (width + 7) / 8; a row 21 pixels wide gives 3 bytes. The art must have at least
// one row.
std::string grfDownloadOf(const Art &art, const std::string &name) {
    const std::string rows = grfRows(art);
    std::string hex;
    for (char byte : rows) {
        char digits[3];
        // The cast to uint8_t keeps a negative char from being sign-extended and printing more
        // than two digits.
        std::snprintf(digits, sizeof digits, "%02X", unsigned(uint8_t(byte)));
        hex += digits;
    }
    return "~DGR:" + name + "," + std::to_string(rows.size()) + "," + std::to_string((art[0].size() + 7) / 8) + "," + hex;
}

TEST(Program, RendersEachLabelIntoTheFolderAndReportsWhatItCannotShow) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "emulator-program-labels";
    std::filesystem::remove_all(folder);
    Program program({"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--render", folder.string(), "--label", "400x300"});
    const uint16_t port = portOf(program.firstLine());
    ASSERT_NE(port, 0);
    const Art logo = patternArt(21, 9);
    // The download and the label travel in one stream; the label recalls the graphic under
    // R:LOGO.GRF.
    sendTo(port, grfDownloadOf(logo, "LOGO") + "^XA^FO10,20^IMR:LOGO.GRF^FS^XZ");
    EXPECT_EQ(program.nextLine(), "label " + (folder / "label-0001.png").string());
    // The font's absence does not stop the label from being drawn; the problem is reported on
    // standard error after the label line.
    sendTo(port, "^XA^CWJ,E:GONE.TTF^CFJ,16,16^FO20,150^FDHello^FS^XZ");
    EXPECT_EQ(program.nextLine(), "label " + (folder / "label-0002.png").string());
    EXPECT_EQ(program.nextError(), "printer-emulator: GONE.TTF: the label names a font that is not stored in FLASH");
    // The first label must show the logo at 10,20 on the 400x300 label given by "--label".
    EXPECT_EQ(emulator::pngPicture(readAll(folder / "label-0001.png")), labelWith(pictureOf(logo), 10, 20, 400, 300));
    EXPECT_EQ(emulator::pngPicture(readAll(folder / "label-0002.png")), emulator::Picture(400, 300)) << "an empty label";
    EXPECT_EQ(program.stop(SIGTERM), 0);
    std::filesystem::remove_all(folder);
}

TEST(Program, AFleetNamesThePrinterOfEachLabelAndReport) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "emulator-fleet-labels";
    std::filesystem::remove_all(folder);
    Program program({"--language", "KDXE", "--tcp", "127.0.0.1:0", "--count", "2", "--render", folder.string()});
    // Elements of a braced initializer list are evaluated left to right, so ports[0] comes from
    // the first listening line.
    std::vector<uint16_t> ports = {portOf(program.nextLine()), portOf(program.nextLine())};
    sendTo(ports[1], "N\r\nGG5,5,\"NONE\"\r\nP1\r\n");
    // Label files are numbered across the whole fleet, not per printer, and each label line names
    // its printer's index.
    EXPECT_EQ(program.nextLine(), "label 1 " + (folder / "label-0001.png").string());
    EXPECT_EQ(program.nextError(), "printer-emulator: printer 1: NONE: the label names a graphic that is not stored");
    sendTo(ports[0], "N\r\nP2\r\n");
    EXPECT_EQ(program.nextLine(), "label 0 " + (folder / "label-0002.png").string());
    // The P2 stream yields two labels, and so two files and two lines.
    EXPECT_EQ(program.nextLine(), "label 0 " + (folder / "label-0003.png").string());
    EXPECT_EQ(program.stop(SIGTERM), 0);
    std::filesystem::remove_all(folder);
}

TEST(Program, ALabelFolderThatCannotBeMadeEndsWithStatusOne) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "emulator-not-a-folder";
    std::ofstream(file) << "x";
    // The folder would have to be made under a regular file, which cannot be done, so the program
    // ends with status 1.
    Program program({"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--render", (file / "labels").string()});
    EXPECT_EQ(program.wait(), 1);
    EXPECT_NE(program.errors().find("label folder"), std::string::npos);
    std::filesystem::remove(file);
}

struct Usage {
    std::vector<std::string> args;
    std::string mention;  // a word the message must hold
};

// Lets googletest print a case's arguments in failure messages instead of raw bytes.
void PrintTo(const Usage &usage, std::ostream *out) {
    for (const std::string &arg : usage.args) *out << arg << ' ';
}

class BadUsage : public ::testing::TestWithParam<Usage> {};

TEST_P(BadUsage, EndsWithStatusTwoAndSaysWhy) {
    Program program(GetParam().args);
    EXPECT_EQ(program.wait(), 2);
    // No listening line may appear, because bad usage is caught before serving.
    EXPECT_EQ(program.output(), "") << "no listening line";
    EXPECT_NE(program.errors().find(GetParam().mention), std::string::npos);
}

// Cases are named by index because the argument lists cannot form test names. The 600-printer case
// starts at 65000 and would run past 65535, and "70000x10" is too wide for a label.
INSTANTIATE_TEST_SUITE_P(
    Table, BadUsage,
    ::testing::Values(Usage{{"--language", "KDXZ", "--tcp", "192.0.2.1:9100"}, "loopback"},
                      Usage{{"--language", "KDXZ", "--tcp", "0.0.0.0:0"}, "loopback"},
                      Usage{{"--language", "KDXZ", "--tcp", "printer.example:0"}, "loopback"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1"}, "HOST:PORT"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:70000"}, "port"},
                      Usage{{"--language", "KDXQ", "--tcp", "127.0.0.1:0"}, "language"},
                      Usage{{"--tcp", "127.0.0.1:0"}, "--language"},
                      Usage{{"--language", "KDXZ"}, "--tcp"},
                      Usage{{"--language", "KDXZ", "--pty", "--tcp", "127.0.0.1:0"}, "one of"},
                      Usage{{"--language", "KDXZ", "--pty", "--fault", "refuse"}, "--tcp"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--fault", "explode"}, "fault"},
                      Usage{{"--language", "KDXA", "--tcp", "127.0.0.1:0", "--state", "head-open"}, "head-open"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--ram", "12Q"}, "byte count"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--flash"}, "needs a value"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--colour"}, "unknown argument"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--count", "0"}, "--count"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--count", "many"}, "--count"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:65000", "--count", "600"}, "65535"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--label", "812"}, "WIDTHxHEIGHT"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--label", "0x1218"}, "WIDTHxHEIGHT"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--label", "70000x10"}, "WIDTHxHEIGHT"},
                      Usage{{"--language", "KDXZ", "--tcp", "127.0.0.1:0", "--render", ""}, "--render"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace emulator_test
