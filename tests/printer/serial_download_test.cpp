// Large downloads over a serial line reach the printer whole, whatever the flow control: the
// port is drained before it closes, never flushed, so no tail of the stream is lost.
#include <gtest/gtest.h>

#include <random>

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

}  // namespace
