/*
 * Runs the spooler kinds against a private CUPS scheduler. Kind 5 sends a job to a named queue,
 * and kind 6 looks up the queue's device URI and talks to that device itself. Queues point at
 * loopback TCP servers, a pseudo-terminal or a USB fixture tree, so each test can see what arrives
 * at the far end. The scheduler starts once per suite, and every test skips when cupsd is not
 * installed.
 */
#include "tests/link/support/communication_helpers.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link/support/private_cupsd.h"
#include "tests/link/support/pty_pair.h"
#include "tests/link/support/scoped_env.h"
#include "tests/link/support/usb_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace test_support;

// A port of the given kind whose DriverPrinterName is the queue name, widened byte by byte, so
// only ASCII queue names carry over.
printer_link::tagPORTINFO installedPrinter(int32_t kind, const std::string &queue) {
    printer_link::tagPORTINFO port = portOfKind(kind);
    printer_link::SetFieldText(port.DriverPrinterName, std::u16string(queue.begin(), queue.end()));
    return port;
}

// One private scheduler for the whole suite; each test adds the queues it needs.
class SpoolerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // When cupsd is missing, cupsd_ stays null, and SetUp turns that into a skip for every
        // test.
        if (PrivateCupsd::installed()) cupsd_ = std::make_unique<PrivateCupsd>();
    }
    static void TearDownTestSuite() { cupsd_.reset(); }

    void SetUp() override {
        if (!cupsd_) GTEST_SKIP() << "cupsd is not installed (packages cups, cups-daemon, cups-client)";
    }

    static std::unique_ptr<PrivateCupsd> cupsd_;
};

std::unique_ptr<PrivateCupsd> SpoolerTest::cupsd_;

// Collects what the spooler's socket backend delivers, one connection per job, counting the jobs.
class ReceivingPrinter {
public:
    // Each accepted connection is read until the sender closes it or 10 seconds pass. The server
    // takes connections one at a time, and the mutex guards the totals against the test thread
    // reading them.
    ReceivingPrinter()
        : server_("127.0.0.1", [this](int fd, const std::atomic<bool> &) {
              std::string job = readUntilClosed(fd, 10000ms);
              std::lock_guard<std::mutex> lock(mutex_);
              received_ += job;
              ++jobs_;
          }) {}

    size_t jobs() {
        std::lock_guard<std::mutex> lock(mutex_);
        return jobs_;
    }

    // The socket backend URI that points a queue at this receiver.
    std::string uri() const { return "socket://127.0.0.1:" + std::to_string(server_.port()); }

    // What arrived once at least count bytes did, or all of it after the time limit.
    std::string waitFor(size_t count) {
        // Polls up to 1000 times at 10 ms, about ten seconds, and returns early once enough bytes
        // have arrived; the lock is held only for each check.
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (received_.size() >= count) return received_;
            }
            std::this_thread::sleep_for(10ms);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    std::mutex mutex_;
    std::string received_;
    size_t jobs_ = 0;
    // Declared last so it is destroyed first: its thread stops and joins before the mutex and
    // string it writes to are destroyed.
    LoopbackServer server_;
};

TEST_F(SpoolerTest, SendOnlyKindDeliversARawJobByteForByte) {
    ReceivingPrinter printer;
    cupsd_->addQueue("raw_label", printer.uri());
    std::string stream;
    // All 256 byte values, so any filtering or translation by the spooler would show in the
    // comparison.
    for (int i = 0; i < 256; ++i) stream += char(i);
    stream += "^XA^FO50,50^FDJob\r\n^FS^XZ\r\n";

    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(5, "raw_label"));
    protocol->Open(installedPrinter(5, "raw_label"));
    // Long timeouts for the write; the short ones set after it make the expected empty read return
    // quickly.
    protocol->SetTimeouts(100, 100);
    EXPECT_EQ(writeText(*protocol, stream), stream.size());
    protocol->SetTimeouts(1, 1);
    EXPECT_EQ(readOnce(*protocol), "") << "a job has no reply";
    // The job completes only at Close, so the receiver is checked afterwards.
    protocol->Close();
    EXPECT_EQ(printer.waitFor(stream.size()) == stream, true);
}

// A download is written in pieces; it is still one job, which the close completes.
TEST_F(SpoolerTest, SendOnlyKindMakesOneJobOfEveryWriteUntilTheClose) {
    ReceivingPrinter printer;
    cupsd_->addQueue("raw_pieces", printer.uri());
    // A large middle piece between two small ones; the three writes must still reach the printer
    // as one connection.
    const std::vector<std::string> pieces = {"^XA\r\n", std::string(5000, 'x'), "\r\n^XZ\r\n"};
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(5, "raw_pieces"));
    protocol->Open(installedPrinter(5, "raw_pieces"));
    std::string stream;
    for (const std::string &piece : pieces) {
        EXPECT_EQ(writeText(*protocol, piece), piece.size());
        stream += piece;
    }
    protocol->Close();
    // A job's bytes count once its connection has closed: all of them arrived in one.
    EXPECT_EQ(printer.waitFor(stream.size()) == stream, true);
    // One connection counted means one job.
    EXPECT_EQ(printer.jobs(), 1u);
}

TEST_F(SpoolerTest, QueryKindTalksToTheSocketBehindTheQueue) {
    // Replies only when the first six bytes are exactly the query, then drains the connection
    // until the other side closes it.
    LoopbackServer printer("127.0.0.1", [](int fd, const std::atomic<bool> &) {
        if (readAtLeast(fd, 6, 2000ms) == "~HQES\n") writeAll(fd, "PRINTER STATUS OK\r\n");
        readUntilClosed(fd, 2000ms);
    });
    cupsd_->addQueue("query_label", "socket://127.0.0.1:" + std::to_string(printer.port()));
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(6, "query_label"));
    protocol->Open(installedPrinter(6, "query_label"));
    protocol->SetTimeouts(100, 100);
    EXPECT_EQ(writeText(*protocol, "~HQES\n"), 6u);
    // The 19-byte reply is gathered over as many reads as it takes.
    EXPECT_EQ(readAtLeast(*protocol, 19), "PRINTER STATUS OK\r\n");
}

TEST_F(SpoolerTest, QueryKindOpensASerialDeviceBehindTheQueue) {
    PtyPair pty;
    // The backend URI carries the line settings, and the checks below show that Open applied 19200
    // baud and hardware flow control from it.
    cupsd_->addQueue("serial_label", "serial:" + pty.path() + "?baud=19200+bits=8+parity=none+flow=hard");
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(6, "serial_label"));
    protocol->Open(installedPrinter(6, "serial_label"));
    termios tio = pty.settings();
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(writeText(*protocol, "~HS"), 3u);
    EXPECT_EQ(readAtLeast(pty.controller(), 3, 1000ms), "~HS");
}

TEST_F(SpoolerTest, QueryKindFindsTheUsbPrinterTheQueueNames) {
    // Both fixture printers have the same maker; only lp1 has the model and serial SN123 that the
    // queue's URI names.
    UsbFixture usb({{"lp0", "Acme", "Label 200", "X1", ""}, {"lp1", "Acme", "Label 300", "SN123", ""}});
    ScopedEnv sys("KDX_SYS_ROOT", usb.sys().string());
    ScopedEnv dev("KDX_DEV_ROOT", usb.dev().string());
    PtyPair pty;  // the device node of lp1
    // lp1's device node becomes a link to the pty, so writes to the printer that was found can be
    // read back.
    std::filesystem::create_symlink(pty.path(), usb.dev() / "usb/lp1");
    cupsd_->addQueue("usb_label", "usb://Acme/Label%20300?serial=SN123");
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(6, "usb_label"));
    protocol->Open(installedPrinter(6, "usb_label"));
    EXPECT_EQ(writeText(*protocol, "~HS"), 3u);
    EXPECT_EQ(readAtLeast(pty.controller(), 3, 1000ms), "~HS");

    // A serial number that no fixture printer has fails as UnsupportedDevice, not DeviceNotFound;
    // the same protocol object is opened a second time here.
    cupsd_->addQueue("usb_absent", "usb://Acme/Label%20300?serial=OTHER");
    EXPECT_EQ(thrownCode([&] { protocol->Open(installedPrinter(6, "usb_absent")); }), CommunicationError::UnsupportedDevice);
}

TEST_F(SpoolerTest, QueryKindRefusesDevicesItCannotReachItself) {
    // The queue's device is an IPP URI, and the failure message must quote it.
    cupsd_->addQueue("ipp_label", "ipp://127.0.0.1:1/printers/elsewhere");
    CCommunicationFactory factory;
    CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(6, "ipp_label"));
    try {
        protocol->Open(installedPrinter(6, "ipp_label"));
        FAIL() << "opened an IPP device";
    } catch (const CommunicationException &failure) {
        EXPECT_EQ(failure.code(), CommunicationError::UnsupportedDevice);
        EXPECT_NE(std::string(failure.what()).find("ipp://127.0.0.1:1"), std::string::npos) << failure.what();
    }
}

TEST_F(SpoolerTest, UnknownQueueFailsForBothKinds) {
    // For both kinds, a queue the scheduler does not know gives DeviceNotFound, while an empty
    // queue name is refused as InvalidPortName.
    for (int32_t kind : {5, 6}) {
        CCommunicationFactory factory;
        CCommunicationProtocol *protocol = factory.CreateFacory(installedPrinter(kind, "no_such_queue"));
        EXPECT_EQ(thrownCode([&] { protocol->Open(installedPrinter(kind, "no_such_queue")); }), CommunicationError::DeviceNotFound)
            << kind;
        EXPECT_EQ(thrownCode([&] { protocol->Open(installedPrinter(kind, "")); }), CommunicationError::InvalidPortName) << kind;
    }
}

}  // namespace
