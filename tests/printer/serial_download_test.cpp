// Large downloads over a serial line reach the printer whole, whatever the flow control: the
// port is drained before it closes, never flushed, so no tail of the stream is lost; a printer
// that holds the line off while it writes its FLASH is waited for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "link/transactions/transactions.h"
#include "printer/download_step.h"
#include "printer/free_memory.h"
#include "printer/truetype_download.h"
#include "tests/support/emulated_printers.h"

using namespace test_printers;

namespace {

const printer::TransferTiming kFast{std::chrono::milliseconds(1)};

// A font file of `size` bytes that no two runs share a pattern with.
std::vector<uint8_t> fontFile(std::size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (uint8_t &byte : bytes) byte = uint8_t(random());
    const uint8_t signature[] = {0x00, 0x01, 0x00, 0x00};
    std::copy(std::begin(signature), std::end(signature), bytes.begin());
    return bytes;
}

class SerialFlowControl : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Codes, SerialFlowControl, ::testing::Values(0, 1, 2, 3),
                         [](const auto &info) { return "flow" + std::to_string(info.param); });

TEST_P(SerialFlowControl, LargeFontArrivesWholeAndThePrinterStillAnswers) {
    emulator::Options options;
    options.language = "KDXZ";
    options.transport = emulator::Options::Transport::Pty;
    emulator::Printer printer(options);
    auto module = loadModule("KDXZ");
    printer_link::tagPORTINFO port = serialPort(printer.ptyPath());
    port.FlowControl = GetParam();

    const std::vector<uint8_t> font = fontFile(400 * 1024 + 17, unsigned(GetParam()));
    printer::DownloadJob job;
    job.WorkflowTag = printer::Workflow::TrueTypeFont;
    job.SourceBuffer = font;
    ASSERT_TRUE(printer::BuildTtfCommand(module.get(), u"MONO", printer_link::Memory::Flash, job));
    RecordingUi ui;
    printer::LinkStatus status;
    ASSERT_TRUE(printer::DownloadPendingJob({port}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));

    const std::string expected(font.begin(), font.end());
    EXPECT_TRUE(printer.waitUntil(
        [&] {
            const auto stored = printer.object(emulator::Memory::Flash, "MONO.TTF");
            return stored && stored->data == expected;
        },
        std::chrono::seconds(10)))
        << "the printer holds " << (printer.object(emulator::Memory::Flash, "MONO.TTF") ? "a different" : "no")
        << " MONO.TTF";
    // A truncated font would have swallowed the next command as font data.
    const auto freeBytes = printer::QueryModuleMemory({port}, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(freeBytes.has_value());
    EXPECT_EQ(uint64_t(*freeBytes), printer.freeBytes(emulator::Memory::Flash));
}

// A TrueType download of `size` bytes named MONO, for a printer on a pseudo-terminal.
printer::DownloadJob monoFont(const kdx::LanguageModule &module, const std::vector<uint8_t> &font) {
    printer::DownloadJob job;
    job.WorkflowTag = printer::Workflow::TrueTypeFont;
    job.SourceBuffer = font;
    EXPECT_TRUE(printer::BuildTtfCommand(&module, u"MONO", printer_link::Memory::Flash, job));
    return job;
}

emulator::Options holdingOffPrinter(const std::string &fault) {
    emulator::Options options;
    options.language = "KDXZ";
    options.transport = emulator::Options::Transport::Pty;
    options.fault = emulator::Fault::parse(fault);
    return options;
}

// A printer that writes its FLASH holds the line off for seconds: by XOFF where the line uses
// XON/XOFF, else by taking no data until the line's buffers are full. The download waits for
// it well past one second, its progress following the bytes before and after.
class SerialHoldOff : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Codes, SerialHoldOff, ::testing::Values(2, 3),
                         [](const auto &info) { return "flow" + std::to_string(info.param); });

TEST_P(SerialHoldOff, DownloadWaitsForAPrinterThatHoldsOffForSeconds) {
    emulator::Printer printer(holdingOffPrinter("hold-off=1500ms@262144"));
    auto module = loadModule("KDXZ");
    printer_link::tagPORTINFO port = serialPort(printer.ptyPath());
    port.FlowControl = GetParam();
    const std::vector<uint8_t> font = fontFile(300 * 1024 + 5, 7);
    printer::DownloadJob job = monoFont(*module, font);
    RecordingUi ui;
    printer::LinkStatus status;
    const printer::DownloadResult result =
        printer::DownloadPendingJob({port}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast);
    ASSERT_TRUE(result.sent()) << result.cause;

    const std::string expected(font.begin(), font.end());
    EXPECT_TRUE(printer.waitUntil(
        [&] {
            const auto stored = printer.object(emulator::Memory::Flash, "MONO.TTF");
            return stored && stored->data == expected;
        },
        std::chrono::seconds(10)));
    EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end()));
    EXPECT_GE(std::set<int>(ui.progress.begin(), ui.progress.end()).size(), 5u) << "the progress stood still";
    EXPECT_EQ(ui.progress.back(), 100);
}

// A printer that holds off longer than the limit fails the download; the cause counts the
// bytes of the whole stream, not of the piece the port was given last.
TEST(SerialHoldOff, LongerThanTheLimitFailsNamingTheBytesOfTheWholeStream) {
    emulator::Printer printer(holdingOffPrinter("hold-off=3s@65536"));
    auto module = loadModule("KDXZ");
    printer_link::PrinterPort port{serialPort(printer.ptyPath())};
    port.holdOff = std::chrono::milliseconds(1000);
    printer::DownloadJob job = monoFont(*module, fontFile(300 * 1024, 9));
    const std::size_t total = job.CommandBuffer.size();
    RecordingUi ui;
    printer::LinkStatus status;
    const printer::DownloadResult result =
        printer::DownloadPendingJob(port, module.get(), printer_link::Memory::Flash, job, status, ui, kFast);
    ASSERT_EQ(result.end, printer::DownloadEnd::Failed);
    EXPECT_THAT(result.cause, ::testing::ContainsRegex("accepted no data for 1000 ms; [0-9]+ of " +
                                                       std::to_string(total) + " bytes were sent"));
    const std::size_t at = result.cause.find("; ") + 2;
    const std::size_t sent = std::stoul(result.cause.substr(at));
    EXPECT_GE(sent, 65536u);
    EXPECT_LT(sent, total);
    EXPECT_EQ(status.BytesSent.load(), sent - sent % printer_link::kSendPiece);
}

}  // namespace
