// A poll never slips into another program's work on the same device: serial devices are
// claimed with flock (which holds against the superuser too), a poll that meets a download
// fails at once, and a download that meets a poll waits for it.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <future>

#include "beaconry/core/port_exchange.h"
#include "link/communication/communication.h"
#include "platform/driver_lock.h"
#include "tests/link/support/scoped_env.h"
#include "link/transactions/transactions.h"
#include "printer/data_file_download.h"
#include "tests/beaconry/beaconry_fixtures.h"

namespace {

using namespace beaconry;
using namespace beaconry_test;

PollTarget localTarget(const std::string &language, const std::string &device) {
    const PortChoice choice = serialChoice(language, device);
    PollTarget target;
    target.kind = RowKind::Local;
    target.port = choice.port;
    target.language = choice.language;
    return target;
}

// A data-file download of `size` bytes as Glyphmill builds it.
std::string dataFileCommand(std::size_t size) {
    printer::DownloadJob job;
    const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < size; ++i) {
        job.SourceBuffer.push_back(uint8_t(digits[(i / 16) % 16]));
        job.SourceBuffer.push_back(uint8_t(digits[i % 16]));
    }
    printer::BuildDataCommand(u"DATA", printer_link::Memory::Flash, job);
    return std::string(job.CommandBuffer.begin(), job.CommandBuffer.end());
}

TEST(DeviceClaim, APollThatMeetsADownloadIsOfflineAndSendsNothing) {
    auto printer = startPrinter("KDXZ", "paper-out", emulator::Options::Transport::Pty);
    const PollTarget target = localTarget("KDXZ", printer->ptyPath());
    const std::string command = dataFileCommand(4000);
    std::atomic<bool> stop{false};
    PollOutcome during;
    const platform::Outcome sent = printer_link::SendTransaction(
        target.port, reinterpret_cast<const uint8_t *>(command.data()), command.size(),
        [&] { during = ExchangeThroughLibrary(target, stop); });
    ASSERT_TRUE(sent) << sent.cause();
    EXPECT_EQ(during.result, PollResult::Offline);
    EXPECT_NE(during.cause.find("in use by another program"), std::string::npos) << during.cause;
    EXPECT_LT(during.duration, 100ms);  // no waiting for a download to end
    // The printer has taken the whole data file, and nothing else came: no query inside the download.
    ASSERT_TRUE(printer->waitUntil([&] {
        const auto object = printer->object(emulator::Memory::Flash, "DATA.DAT");
        return object && object->size() == 4000;
    }, 3s));
    EXPECT_EQ(printer->receivedStreams().back(), command);
    EXPECT_EQ(printer->repliesSent(), 0u);
    // The download has closed its port: the next poll gets through.
    EXPECT_EQ(ExchangeThroughLibrary(target, stop).result, PollResult::Reply);
}

TEST(DeviceClaim, ADownloadThatMeetsAPollWaitsForIt) {
    auto printer = startPrinter("KDXZ", "ready", emulator::Options::Transport::Pty);
    const PollTarget target = localTarget("KDXZ", printer->ptyPath());
    std::atomic<bool> stop{false};
    auto poll = std::async(std::launch::async, [&] { return ExchangeThroughLibrary(target, stop); });
    // The poll holds the device through its 200 ms reply pause.
    ASSERT_TRUE(waitFor([&] { return printer->repliesSent() >= 1; }, 1s));
    const std::string command = dataFileCommand(2000);
    const auto started = Clock::now();
    const platform::Outcome sent =
        printer_link::SendTransaction(target.port, reinterpret_cast<const uint8_t *>(command.data()), command.size());
    const auto waited = Clock::now() - started;
    ASSERT_TRUE(sent) << sent.cause();
    const PollOutcome outcome = poll.get();
    EXPECT_EQ(outcome.result, PollResult::Reply) << outcome.cause;
    EXPECT_GT(waited, 50ms);  // it waited for the poll to close the device
    ASSERT_TRUE(printer->waitUntil([&] {
        const auto object = printer->object(emulator::Memory::Flash, "DATA.DAT");
        return object && object->size() == 2000;
    }, 3s));
}

TEST(DeviceClaim, TheClaimHoldsAgainstAnyOpenerAndIsWaitedForOnlyAsLongAsAsked) {
    auto printer = startPrinter("KDXZ", "ready", emulator::Options::Transport::Pty);
    // Another program holds the device with flock, as the library itself does.
    const int holder = ::open(printer->ptyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const PollTarget target = localTarget("KDXZ", printer->ptyPath());
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(target.port);
    protocol->SetTimeouts(30, 30);  // before Open: wait 300 ms for the device
    const auto started = Clock::now();
    try {
        protocol->Open(target.port);
        ADD_FAILURE() << "opened a device that another program holds";
    } catch (const CommunicationException &error) {
        EXPECT_EQ(error.code(), CommunicationError::PortBusy);
    }
    const auto waited = Clock::now() - started;
    EXPECT_GE(waited, 280ms);
    EXPECT_LT(waited, 800ms);
    // Released while Open waits: it gets the device.
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        ::close(holder);
    });
    EXPECT_NO_THROW(protocol->Open(target.port));
    release.join();
    protocol->Close();
}

// Glyphmill's transactions take an installed printer's driver lock through the library: they
// wait for Beaconry's poll to release it, and give up with the cause when it is held longer.
TEST(DriverLock, GlyphmillWaitsItsTurnForAnInstalledPrinter) {
    test_support::TempDir folder;
    test_support::ScopedEnv spooler("CUPS_SERVER", (folder.path() / "no-cupsd.sock").string());
    const std::string queue = "bcn-glyphmill-" + std::to_string(::getpid());
    printer_link::tagPORTINFO port{};
    port.PortType = printer_link::kSpoolerPrinter;
    printer_link::SetFieldText(port.DriverPrinterName, std::u16string(queue.begin(), queue.end()));
    const uint8_t query[] = {'~', 'H', 'S'};
    {
        platform::DriverLock poll(queue, 0ms);
        ASSERT_TRUE(poll.owns());
        const auto started = Clock::now();
        const auto reply = printer_link::QueryTransaction(port, query, sizeof query, 100ms);
        EXPECT_GE(Clock::now() - started, 950ms);
        ASSERT_FALSE(reply);
        EXPECT_NE(reply.cause().find("in use by another program"), std::string::npos) << reply.cause();
    }
    auto poll = std::make_unique<platform::DriverLock>(queue, 0ms);
    std::thread release([&] {
        std::this_thread::sleep_for(300ms);
        poll.reset();
    });
    const auto started = Clock::now();
    const auto reply = printer_link::QueryTransaction(port, query, sizeof query, 100ms);
    release.join();
    EXPECT_GE(Clock::now() - started, 280ms);
    // Past the lock it asks the spooler, which this test does not run.
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.cause().find("in use by another program"), std::string::npos) << reply.cause();
}

}  // namespace
