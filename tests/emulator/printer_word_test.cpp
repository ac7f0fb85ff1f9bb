// What glyphmill-cli says after asking the printer, against emulated printers over TCP: a test
// print to a printer whose state stops printing warns instead of saying "sent"; a listing as long
// as one can be says the printer may hold more; a data file the printer does not store is not
// called downloaded, and is named a risk before it is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/emulator/child_program.h"

namespace emulator_test {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<emulator::Printer> started(const std::string &language, emulator::PrinterState state = {}) {
    emulator::Options options;
    options.language = language;
    options.state = state;
    return std::make_unique<emulator::Printer>(options);
}

// A stored graphic as the language lists it: "G1.GRF" (KDXZ), "G1.PCX" (KDXT, KDXC), "G1".
emulator::StoredObject graphic(const std::string &language, int number) {
    const bool grf = language == "KDXZ";
    const std::string extension = grf ? ".GRF" : language == "KDXT" || language == "KDXC" ? ".PCX" : "";
    return {.name = "G" + std::to_string(number) + extension,
            .kind = emulator::ObjectKind::Graphic,
            .format = grf ? "GRF" : "PCX",
            .data = std::string(8, '\0')};
}

TEST(PrinterWord, TestPrintWarnsOfAStateThatStopsPrinting) {
    struct Case {
        const char *language;
        emulator::PrinterState state;
        const char *stateText;  // what the printer's reply decodes to, in English
    };
    using enum emulator::Condition;
    const Case cases[] = {
        {"KDXZ", {HeadOpen}, "(Head Up)"},
        {"KDXT", {PaperOut}, "(Out of paper)"},
        {"KDXA", {PaperOut}, "Paper"},
        {"KDXC", {HeadOpen}, "(Latch open)"},
        {"KDXE", {PaperOut}, "Paper"},
        {"KDXZ", {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.state.name());
        const auto printer = started(c.language, c.state);
        const std::string name = graphic(c.language, 1).name;
        ASSERT_TRUE(printer->addObject(emulator::Memory::Flash, graphic(c.language, 1)));
        const auto printed = runCli({CliParameters(*printer), "test-print", name});
        EXPECT_EQ(printed.status, 0) << printed.err;
        // The label goes all the same: it prints once the printer is put right.
        EXPECT_TRUE(printer->waitUntil([&] { return !printer->testPrints().empty(); }, std::chrono::seconds(5)));
        if (!c.stateText) {
            EXPECT_NE(printed.out.find("test print sent"), std::string::npos) << printed.out;
            EXPECT_EQ(printed.err, "");
            continue;
        }
        EXPECT_EQ(printed.out.find("test print sent"), std::string::npos) << printed.out;
        EXPECT_NE(printed.err.find("The printer reports a state that stops printing."), std::string::npos)
            << printed.err;
        EXPECT_NE(printed.err.find(c.stateText), std::string::npos) << printed.err;
    }
}

TEST(PrinterWord, AFullListingSaysThePrinterMayHoldMore) {
    for (const char *language : {"KDXZ", "KDXC"}) {
        SCOPED_TRACE(language);
        const auto printer = started(language);
        for (int i = 0; i < 150; ++i) ASSERT_TRUE(printer->addObject(emulator::Memory::Flash, graphic(language, i)));
        const auto listed = runCli({CliParameters(*printer), "list"});
        ASSERT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 100);
        EXPECT_NE(listed.err.find("The printer may hold more files than the list can show. (100 listed)"),
                  std::string::npos)
            << listed.err;
        // A file past the first hundred is not said to be missing outright.
        const auto deleted = runCli({CliParameters(*printer), "delete", "NOSUCH"});
        EXPECT_EQ(deleted.status, 1);
        EXPECT_NE(deleted.err.find("among the 100 files one list shows"), std::string::npos) << deleted.err;
    }
    const auto few = started("KDXZ");
    ASSERT_TRUE(few->addObject(emulator::Memory::Flash, graphic("KDXZ", 1)));
    const auto listed = runCli({CliParameters(*few), "list"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.err, "");
}

TEST(PrinterWord, ADataFileThePrinterRefusesIsNotCalledDownloaded) {
    const fs::path folder = fs::path(testing::TempDir()) / "printer-word-data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    struct Case {
        const char *what;
        const char *text;
        int status;
        const char *warning;  // on standard error before the file goes
        const char *said;     // what the command ends with
    };
    const Case cases[] = {
        {"hexadecimal text", "0A1B\r\n", 0, nullptr, "The code file has been downloaded."},
        {"plain text", "hello\n", 1, "is not a hexadecimal digit",
         "the printer does not list CODES after the download"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto printer = started("KDXZ");
        const fs::path file = folder / "codes.txt";
        std::ofstream(file, std::ios::binary) << c.text;
        const auto sent = runCli({CliParameters(*printer), "download-data", file.string(), "--name", "CODES"});
        EXPECT_EQ(sent.status, c.status) << sent.err;
        EXPECT_NE((sent.out + sent.err).find(c.said), std::string::npos) << sent.out << sent.err;
        if (c.warning) {
            EXPECT_NE(sent.err.find(c.warning), std::string::npos) << sent.err;
            EXPECT_EQ(sent.out.find("downloaded"), std::string::npos) << sent.out;
        }
    }
}

}  // namespace
}  // namespace emulator_test
