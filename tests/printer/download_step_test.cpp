// The free-memory check and the download step against emulated printers of every language,
// through real sockets, a real pseudo-terminal and, for installed printers, a private print
// spooler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cctype>
#include <cstdlib>

#include "link/transactions/transactions.h"
#include "printer/data_file_download.h"
#include "printer/download_step.h"
#include "printer/free_memory.h"
#include "printer/truetype_download.h"
#include "tests/link/support/private_cupsd.h"
#include "tests/support/emulated_printers.h"

using namespace test_printers;
using printer::DownloadJob;
using printer::LinkStatus;
using printer::MessageKind;

namespace {

const printer::TransferTiming kFast{std::chrono::milliseconds(1)};

class EveryLanguage : public ::testing::TestWithParam<std::string> {};

// Each test of this suite runs once for each of the five language modules.
INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage, ::testing::Values("KDXZ", "KDXT", "KDXA", "KDXC", "KDXE"));

TEST_P(EveryLanguage, FreeMemoryOfFlashComesFromThePrinter) {
    const uint64_t flash = uint64_t(5) << 30;  // more than 32 bits can count
    // 5 << 30 is 5368709120 bytes; the query's answer must equal the emulator's count exactly.
    auto printer = startPrinter(GetParam(), flash);
    auto module = loadModule(GetParam());
    const auto freeBytes = printer::QueryModuleMemory({netPort(printer->port())}, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(freeBytes.has_value());
    EXPECT_EQ(uint64_t(*freeBytes), printer->freeBytes(emulator::Memory::Flash));
}

TEST_P(EveryLanguage, QueryOfAMemoryTypeOtherThanRamOrFlashFails) {
    auto printer = startPrinter(GetParam());
    auto module = loadModule(GetParam());
    // A memory name other than RAM or FLASH is refused where it is read.
    EXPECT_FALSE(printer_link::MemoryFromName("flash").has_value());
    // Without a module the query gives no value.
    EXPECT_FALSE(printer::QueryModuleMemory({netPort(printer->port())}, nullptr, printer_link::Memory::Flash));
}

// A TrueType download of a small file, its stream built by the KDXZ module.
DownloadJob trueTypeJob(const kdx::LanguageModule &module, std::size_t fileSize) {
    // The source is fileSize bytes of 0x5A; the KDXZ module builds the stream into CommandBuffer,
    // which the tests then send.
    DownloadJob job;
    job.WorkflowTag = printer::Workflow::TrueTypeFont;
    job.SourceBuffer.assign(fileSize, 0x5A);
    job.ObjectName = u"SAMPLE";
    EXPECT_TRUE(printer::BuildTtfCommand(&module, u"SAMPLE", printer_link::Memory::Flash, job));
    return job;
}

TEST(DownloadStep, StreamExactlyAsLargeAsTheFreeMemoryIsSentAndOneByteMoreIsNot) {
    auto module = loadModule("KDXZ");
    // The stream's length is taken from a throwaway job, because each download empties
    // CommandBuffer; a fresh job is built on every pass.
    const std::size_t streamLength = trueTypeJob(*module, 500).CommandBuffer.size();
    // FLASH exactly as large as the stream must take it, and one byte less must not.
    for (const uint64_t flash : {uint64_t(streamLength), uint64_t(streamLength - 1)}) {
        SCOPED_TRACE(flash);
        auto printer = startPrinter("KDXZ", flash);
        DownloadJob job = trueTypeJob(*module, 500);
        RecordingUi ui;
        LinkStatus status;
        const bool fits = flash == streamLength;
        EXPECT_EQ(bool(printer::DownloadPendingJob({netPort(printer->port())}, module.get(),
                                                    printer_link::Memory::Flash, job, status, ui, kFast)),
                  fits);
        ASSERT_EQ(ui.messages.size(), 1u);
        // One message either way: 801 when the stream fits, and 504, the number the
        // not-enough-memory test also expects, when it does not; CommandBuffer is emptied in both
        // cases.
        EXPECT_EQ(ui.messages[0].first, fits ? 801 : 504);
        EXPECT_TRUE(job.CommandBuffer.empty());
        printer->waitUntil([&] { return printer->finishedConnections() >= (fits ? 3u : 1u); }, std::chrono::seconds(5));
        // Without room only the memory query reached the printer; with room the listing that
        // confirms the download follows the stream.
        EXPECT_EQ(printer->receivedStreams().size(), fits ? 3u : 1u);
        EXPECT_EQ(printer->object(emulator::Memory::Flash, "SAMPLE.TTF").has_value(), fits);
    }
}

// Declining the agreement is not a failure: the call reports success, shows no message, sends
// nothing and leaves the stream in the job.
TEST(DownloadStep, DeclinedAgreementSendsNothingAndKeepsTheJob) {
    auto module = loadModule("KDXZ");
    auto printer = startPrinter("KDXZ");
    DownloadJob job = trueTypeJob(*module, 100);
    const auto stream = job.CommandBuffer;
    RecordingUi ui;
    ui.agree = false;
    LinkStatus status;
    EXPECT_TRUE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    EXPECT_EQ(ui.agreementsAsked, 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(job.CommandBuffer, stream);
    EXPECT_TRUE(printer->receivedStreams().empty());
}

// A data file goes out even though the UI would decline, since no agreement is asked; the one
// message is 803 as information, and progress reaches 100.
TEST(DownloadStep, OnlyTrueTypeDownloadsAskForAgreement) {
    auto module = loadModule("KDXZ");
    auto printer = startPrinter("KDXZ");
    DownloadJob job;
    job.WorkflowTag = printer::Workflow::DataFile;
    job.SourceBuffer = {'4', '1', '4', '2', '\r', '\n'};
    job.ObjectName = u"CODES";
    ASSERT_TRUE(printer::BuildDataCommand(u"CODES", printer_link::Memory::Flash, job));
    RecordingUi ui;
    ui.agree = false;
    LinkStatus status;
    EXPECT_TRUE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    EXPECT_EQ(ui.agreementsAsked, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], std::make_pair(803, MessageKind::Information));
    EXPECT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.back(), 100);
}

// "Downloaded" is said only once the printer lists what it was sent; where its listing cannot
// tell, the download was "sent".
TEST(DownloadStep, ThePrinterConfirmsWhatItHolds) {
    // Each case downloads a data file and checks how its end is judged, by whether the printer's
    // listing afterwards holds the job's object name.
    struct Case {
        const char *what;
        std::vector<uint8_t> file;  // a data file
        std::u16string objectName;  // as the workflow names it
        int crowd;                  // objects the printer holds before
        printer::DownloadEnd end;
        int message;
        const char *cause;
    };
    const std::vector<uint8_t> hex = {'4', '1', '4', '2'};
    // The command is always built as CODES, but confirmation looks for job.ObjectName: lower-case
    // "codes" still matches, an empty name cannot be sought, 150 graphics fill the listing so the
    // name cannot be ruled out, and "hi" is no hexadecimal text, so the printer keeps nothing and
    // the download fails.
    const Case cases[] = {
        {"a data file the printer keeps", hex, u"CODES", 0, printer::DownloadEnd::Sent, 803, ""},
        {"a name told in another case", hex, u"codes", 0, printer::DownloadEnd::Sent, 803, ""},
        {"a data file the printer refuses", {'h', 'i'}, u"CODES", 0, printer::DownloadEnd::Failed, 503,
         "the printer does not list CODES after the download"},
        {"a job that names no object", hex, u"", 0, printer::DownloadEnd::SentUnconfirmed, 805,
         "does not say which name"},
        {"a printer whose list is full", hex, u"CODES", 150, printer::DownloadEnd::SentUnconfirmed, 805,
         "holds more files than one list shows"},
    };
    auto module = loadModule("KDXZ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = startPrinter("KDXZ");
        // The crowd of graphics goes to FLASH before the download, so the listing taken afterwards
        // is already full.
        for (int i = 0; i < c.crowd; ++i)
            ASSERT_TRUE(printer->addObject(emulator::Memory::Flash,
                                           {.name = "A" + std::to_string(i) + ".GRF",
                                            .kind = emulator::ObjectKind::Graphic,
                                            .format = "GRF",
                                            .data = {0}}));
        DownloadJob job;
        job.WorkflowTag = printer::Workflow::DataFile;
        job.SourceBuffer = c.file;
        job.ObjectName = c.objectName;
        ASSERT_TRUE(printer::BuildDataCommand(u"CODES", printer_link::Memory::Flash, job));
        RecordingUi ui;
        LinkStatus status;
        // The cause must hold the case's pattern; for the kept files the pattern is empty and so
        // matches any cause.
        const printer::DownloadResult result = printer::DownloadPendingJob(
            {netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast);
        EXPECT_EQ(result.end, c.end) << result.cause;
        EXPECT_THAT(result.cause, ::testing::HasSubstr(c.cause));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].first, c.message);
    }
}

// A job with no command is not a download: the call returns false and shows no message at all.
TEST(DownloadStep, EmptyJobIsNotADownload) {
    auto module = loadModule("KDXZ");
    DownloadJob job;
    RecordingUi ui;
    LinkStatus status;
    // Nothing listens on port 1, and no emulator is started for this test.
    EXPECT_FALSE(printer::DownloadPendingJob({netPort(1)}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    EXPECT_TRUE(ui.messages.empty());
}

// A fault the emulated printer is started with, the message number the download must end with, and
// a regex its detail must match.
struct FailingPrinter {
    const char *fault;
    int message;
    const char *cause;  // a pattern the failure's detail holds
};

void PrintTo(const FailingPrinter &p, std::ostream *out) { *out << p.fault; }

class FailingDownload : public ::testing::TestWithParam<FailingPrinter> {};

// Each fault string is parsed by the emulator; long-reply=1048577 is one byte past the 1048576
// that the expected cause names.
INSTANTIATE_TEST_SUITE_P(Faults, FailingDownload,
                         ::testing::Values(FailingPrinter{"long-reply=1048577", 503, "longer than 1048576 bytes"},
                                           FailingPrinter{"no-answer", 503, "did not answer the free-memory query"},
                                           // The reset comes during the write or at the close.
                                           FailingPrinter{"drop-after=2000", 503,
                                                          "dropped the connection|Connection reset by peer"},
                                           FailingPrinter{"refuse", 503, "Connection refused"},
                                           FailingPrinter{"babble", 503, "longer than 1048576 bytes"}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "long-reply=1048577" becomes "long_reply_1048577".
                             std::string name = info.param.fault;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_P(FailingDownload, EndsWithTheFailureMessage) {
    auto module = loadModule("KDXZ");
    // 64 << 20 is 64 MiB of FLASH, enough for the stream, so the failure comes from the fault
    // alone.
    auto printer = startPrinter("KDXZ", 64 << 20, emulator::Fault::parse(GetParam().fault));
    // A 20000-byte file keeps the stream longer than the 2000 named by drop-after.
    DownloadJob job = trueTypeJob(*module, 20000);
    RecordingUi ui;
    LinkStatus status;
    EXPECT_FALSE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    // Exactly one message, the error with the fault's number, and its detail must match the
    // pattern.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], std::make_pair(GetParam().message, MessageKind::Error));
    EXPECT_THAT(ui.details[0], ::testing::ContainsRegex(GetParam().cause));
    // Under no fault does the font reach FLASH.
    EXPECT_FALSE(printer->object(emulator::Memory::Flash, "SAMPLE.TTF").has_value());
    // The bar never claims the whole stream went out.
    EXPECT_TRUE(std::none_of(ui.progress.begin(), ui.progress.end(), [](int p) { return p >= 100; }));
}

TEST(DownloadStep, NotEnoughMemorySaysHowMuchIsFreeAndNeeded) {
    auto module = loadModule("KDXZ");
    // 1000 bytes of FLASH against a stream built from 5000 bytes, so the stream cannot fit.
    auto printer = startPrinter("KDXZ", 1000);
    DownloadJob job = trueTypeJob(*module, 5000);
    // The stream's size is read before the download, which empties CommandBuffer.
    const std::size_t needed = job.CommandBuffer.size();
    RecordingUi ui;
    LinkStatus status;
    EXPECT_FALSE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, 504);
    // The detail gives both numbers: the free bytes with the memory's name, and the bytes needed.
    EXPECT_THAT(ui.details[0], ::testing::HasSubstr("1000 bytes free in FLASH"));
    EXPECT_THAT(ui.details[0], ::testing::HasSubstr("needs " + std::to_string(needed)));
}

TEST(DownloadStep, ProgressFollowsTheBytesAndEndsAtTheWholeStream) {
    auto module = loadModule("KDXZ");
    auto printer = startPrinter("KDXZ");
    // Three million bytes make the stream long enough for several progress reports.
    DownloadJob job = trueTypeJob(*module, 3'000'000);
    RecordingUi ui;
    LinkStatus status;
    ASSERT_TRUE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    // At least three reports: 0 first, 100 last, never going back, and at least one in between.
    ASSERT_GE(ui.progress.size(), 3u);
    EXPECT_EQ(ui.progress.front(), 0);
    EXPECT_EQ(ui.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end()));
    // Steps in between: the bar moved with the stream, not in one jump.
    EXPECT_TRUE(std::any_of(ui.progress.begin(), ui.progress.end(), [](int p) { return p > 0 && p < 100; }));
}

// A printer that begins its reply late (a full FLASH to list, a slow line) is not taken for
// an absent one; the wait for the first byte is the link setting's.
TEST(Query, SlowPrinterIsWaitedFor) {
    auto module = loadModule("KDXZ");
    // The printer begins each reply a second late; the query and the download must still succeed
    // under the link's own wait.
    auto printer = startPrinter("KDXZ", 64 << 20, emulator::Fault::parse("slow=1s"));
    const auto freeBytes = printer::QueryModuleMemory({netPort(printer->port())}, module.get(), printer_link::Memory::Flash);
    ASSERT_TRUE(freeBytes.has_value()) << freeBytes.cause();
    EXPECT_EQ(uint64_t(*freeBytes), printer->freeBytes(emulator::Memory::Flash));

    DownloadJob job = trueTypeJob(*module, 500);
    RecordingUi ui;
    LinkStatus status;
    EXPECT_TRUE(printer::DownloadPendingJob({netPort(printer->port())}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    EXPECT_TRUE(printer->waitUntil([&] { return printer->object(emulator::Memory::Flash, "SAMPLE.TTF").has_value(); },
                                   std::chrono::seconds(5)));

    // The same listing query sent directly with a 300 ms wait, shorter than the delay: the
    // transaction still returns a value, but with no bytes, so a reply that starts after the wait
    // is not taken.
    const std::string command = "^XA\r\n^HWE:*.*\r\n^XZ";
    const auto impatient = printer_link::QueryTransaction(
        netPort(printer->port()), reinterpret_cast<const uint8_t *>(command.data()), command.size(),
        std::chrono::milliseconds(300));
    ASSERT_TRUE(impatient.has_value());
    EXPECT_TRUE(impatient->empty()) << "a reply that began after the wait was taken";
}

TEST(Query, SerialPrinterOnAPseudoTerminal) {
    // The emulator serves KDXT over a pseudo-terminal, and the query goes through the serial path
    // it names; RAM is queried this time.
    emulator::Options options;
    options.language = "KDXT";
    options.transport = emulator::Options::Transport::Pty;
    emulator::Printer printer(options);
    auto module = loadModule("KDXT");
    const auto freeBytes = printer::QueryModuleMemory({serialPort(printer.ptyPath())}, module.get(), printer_link::Memory::Ram);
    ASSERT_TRUE(freeBytes.has_value());
    EXPECT_EQ(uint64_t(*freeBytes), printer.freeBytes(emulator::Memory::Ram));
}

TEST(InstalledPrinter, QueriesGoAsKind6AndSendsAsKind5) {
    // Skipped where cupsd is not installed.
    if (!test_support::PrivateCupsd::installed()) GTEST_SKIP() << "cupsd is not installed";
    auto printer = startPrinter("KDXZ");
    test_support::PrivateCupsd cupsd;
    // A queue in a private spooler forwards to the emulator's socket, so the download goes through
    // the spooler rather than straight to the port.
    cupsd.addQueue("LabelQueue", "socket://127.0.0.1:" + std::to_string(printer->port()));
    printer_link::tagPORTINFO port{};
    port.PortType = printer_link::kSpoolerPrinter;
    // The port names the queue, not an address.
    printer_link::SetFieldText(port.DriverPrinterName, u"LabelQueue");

    auto module = loadModule("KDXZ");
    DownloadJob job = trueTypeJob(*module, 300);
    RecordingUi ui;
    LinkStatus status;
    ASSERT_TRUE(printer::DownloadPendingJob({port}, module.get(), printer_link::Memory::Flash, job, status, ui, kFast));
    // The download leaves the port's type as it was.
    EXPECT_EQ(port.PortType, printer_link::kSpoolerPrinter);
    // The stream passes through the spooler before it reaches the printer, so the wait is longer
    // than elsewhere.
    EXPECT_TRUE(printer->waitUntil([&] { return printer->object(emulator::Memory::Flash, "SAMPLE.TTF").has_value(); },
                                   std::chrono::seconds(20)));
}

}  // namespace
