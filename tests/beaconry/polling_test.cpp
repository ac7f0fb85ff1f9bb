// Polling real printers: emulated printers on loopback sockets and pseudo-terminals, and
// scripted ones that answer with chosen bytes at chosen times, through the monitor's event
// loop (network printers) and its pool (ports the communication library opens).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "beaconry/core/port_exchange.h"
#include "link/communication/device_identity.h"
#include "platform/driver_lock.h"
#include "tests/beaconry/beaconry_fixtures.h"
#include "tests/link/support/loopback_server.h"

namespace {

using namespace beaconry;
using namespace beaconry_test;
using emulator::Options;

// Every test here turns discovery off, so the roster holds only the rows each test adds or applies
// itself.
MonitorOptions withoutSpooler(platform::UiLanguage language = platform::UiLanguage::English) {
    MonitorOptions options;
    options.discovery = false;
    options.language = language;
    return options;
}

// --- Every condition the emulator reports, in the three interface languages -------------------

struct StateCase {
    const char *state;
    const char *english;
    const char *simplified;
    const char *traditional;
};

struct LanguageCases {
    const char *language;
    std::vector<StateCase> cases;
};

// Lets gtest name a failing parameter by its language instead of printing its bytes.
void PrintTo(const LanguageCases &c, std::ostream *out) { *out << c.language; }

// The texts are compared exactly, spelling as written. Each list's second entry, cases[1], is also
// polled over a pseudo-terminal, so every list needs at least two entries.
const LanguageCases kDecoded[] = {
    {"KDXZ",
     {{"ready", "No Error", "正常", "正常"},
      {"paper-out", "Paper Out", "缺纸", "缺紙"},
      {"paused", "Paused", "暂停", "暫停"},
      {"buffer-full", "Buffer Full", "缓冲区满", "緩衝區滿"},
      {"head-open", "Head Up", "打印头抬起", "列印頭擡起"},
      {"label-waiting", "Label Waitting", "标签等待", "標簽等待"},
      {"paper-out+head-open", "Paper Out / Head Up", "缺纸 / 打印头抬起", "缺紙 / 列印頭擡起"}}},
    {"KDXA",
     {{"ready", "No Error", "正常", "正常"},
      {"buffer-full", "Buffer Full", "解释器忙", "解釋器忙"},
      {"paper-out", "Paper Out", "缺纸", "缺紙"},
      {"ribbon-out", "Ribbon Out", "缺色带", "缺色帶"},
      {"batching", "Batching Mode", "批处理打印模式", "批處理列印模式"},
      {"busy", "Printer Busy", "打印机忙", "列印機忙"},
      {"paused", "Printer Paused", "打印机暂停中", "列印機暫停中"},
      {"label-missing", "Label Not Exist", "标签不存在", "標簽不存在"}}},
    {"KDXE",
     {{"ready", "No Error", "正常", "正常"},
      {"syntax-error", "Syntax Error", "语法错误", "語法錯誤"},
      {"memory-full", "Insufficient Memory to Store Data", "内存不足", "内存不足"},
      {"paper-out", "Paper or Ribbon Empty", "缺纸/缺碳带", "缺紙/缺碳帶"},
      {"head-open", "Printhead Up (Open)", "打印头抬起", "列印頭擡起"},
      {"paused", "Pause Mode or Paused in Peel Mode", "暂停", "暫停"},
      {"busy", "Printer Busy - Processing Print Job", "打印机忙", "列印機忙"},
      {"cutter-error", "Cutter Jammed or Not Installed", "切刀错误", "切刀錯誤"},
      {"sensor-error", "AutoSense or Sensor Failure", "传感器错误", "傳感器錯誤"},
      {"paper-jam", "Excessive Media Fedding", "塞纸", "塞紙"}}},
    {"KDXT",
     {{"ready", "No Error", "正常", "正常"},
      {"head-open", "Head opened", "打印头抬起", "列印頭擡起"},
      {"paper-jam", "Paper Jam", "塞纸", "塞紙"},
      {"paper-out", "Out of paper", "缺纸", "缺紙"},
      {"ribbon-out", "Out of ribbon", "缺碳带", "缺碳帶"},
      {"paused", "Pause", "暂停", "暫停"},
      {"busy", "Printing", "正在打印", "正在列印"},
      {"other-error", "Other error", "其他错误", "其他錯誤"},
      {"ribbon-out+paper-out", "Out of ribbon and out of paper", "缺碳带 / 缺纸", "缺碳帶 / 缺紙"}}},
    {"KDXC",
     {{"ready", "No Error", "正常", "正常"},
      {"printer-reset", "Printer reset", "打印机重启", "列印機重啓"},
      {"low-battery", "Low battery", "电量低", "電量低"},
      {"head-open", "Latch open", "上盖抬起", "上蓋擡起"},
      {"paper-out", "Out of paper", "缺纸", "缺紙"},
      {"busy", "Printer busy", "打印机忙", "列印機忙"},
      {"ribbon-out", "No ribbon detected", "缺碳带", "缺碳帶"},
      {"paper-low", "Paper supply is low", "纸将尽", "紙將盡"},
      {"label-waiting", "Last label not removed yet", "上一张标签未取走", "上一張標簽未取走"},
      {"paper-jam", "Paper jam", "塞纸", "塞紙"},
      {"low-battery+paper-out", "Low battery / Out of paper", "电量低 / 缺纸", "電量低 / 缺紙"}}},
};

class DecodedStates : public ::testing::TestWithParam<LanguageCases> {};

// The name generator makes each language its own test, such as
// Languages/DecodedStates.EveryConditionInEveryInterfaceLanguage/KDXZ.
INSTANTIATE_TEST_SUITE_P(Languages, DecodedStates, ::testing::ValuesIn(kDecoded),
                         [](const auto &info) { return std::string(info.param.language); });

// Every state over the network, in the event loop, and the first one also on a pseudo-terminal
// through the pool, with the language's local query; all rows of one language at once.
TEST_P(DecodedStates, EveryConditionInEveryInterfaceLanguage) {
    const LanguageCases &param = GetParam();
    Monitor monitor(withoutSpooler());
    std::vector<std::unique_ptr<emulator::Printer>> printers;
    std::vector<std::pair<RowId, const StateCase *>> rows;
    // One emulated TCP printer and one network row per case; each row remembers the case it
    // expects.
    for (const StateCase &c : param.cases) {
        printers.push_back(startPrinter(param.language, c.state));
        rows.push_back({*monitor.roster().add(networkChoice(param.language, printers.back()->port())), &c});
    }
    // The pseudo-terminal row repeats cases[1], an error state, rather than the ready state at
    // cases[0], so the pool's path is checked with a decoded condition.
    printers.push_back(startPrinter(param.language, param.cases[1].state, Options::Transport::Pty));
    rows.push_back({*monitor.roster().add(serialChoice(param.language, printers.back()->ptyPath())), &param.cases[1]});
    monitor.start();
    // Once the roster has settled, the three languages are checked on the same rows by setLanguage
    // alone, so every row's text must follow the language switch without a new poll being awaited.
    ASSERT_TRUE(waitFor([&] { return monitor.roster().settled(); }, 4s));
    const auto check = [&](platform::UiLanguage language, auto text) {
        monitor.roster().setLanguage(language);
        for (const auto &[id, c] : rows) {
            const RowView row = *monitor.roster().row(id);
            EXPECT_EQ(row.text, text(*c)) << row.printer << " " << c->state << ": " << row.cause;
            const bool ready = std::string(c->state) == "ready";
            // Only the ready case is Ok with icon 2; every other listed state is Error with icon
            // 0.
            EXPECT_EQ(row.state, ready ? StateKind::Ok : StateKind::Error) << c->state;
            EXPECT_EQ(row.icon, ready ? 2 : 0) << c->state;
        }
    };
    check(platform::UiLanguage::English, [](const StateCase &c) { return c.english; });
    check(platform::UiLanguage::SimplifiedChinese, [](const StateCase &c) { return c.simplified; });
    check(platform::UiLanguage::TraditionalChinese, [](const StateCase &c) { return c.traditional; });
}

// --- Scripted printers: what arrives when ------------------------------------------------------

struct Piece {
    // Counted from when the query was read, not from the previous piece: {150ms, ...}, {300ms,
    // ...} sends the second piece 150 ms after the first.
    std::chrono::milliseconds at;  // after the query arrived
    std::string bytes;
};

// Answers every connection's first bytes with the pieces at their times; counts the queries.
class ScriptedPrinter {
public:
    explicit ScriptedPrinter(std::vector<Piece> script)
        : script_(std::move(script)),
          server_("127.0.0.1", [this](int fd, const std::atomic<bool> &stopping) {
              // A connection that sends nothing within 2 s is dropped without being recorded.
              const std::string query = test_support::readAtLeast(fd, 1, 2s);
              if (query.empty()) return;
              {
                  // queries_ is written by the server's connection handler and read by the test
                  // through queries(); both take the mutex.
                  std::lock_guard lock(mutex_);
                  queries_.push_back(query);
              }
              const auto start = Clock::now();
              // Each piece waits for its time, unless the server is stopping, in which case the
              // remaining pieces go out at once.
              for (const Piece &piece : script_) {
                  while (Clock::now() - start < piece.at && !stopping.load()) std::this_thread::sleep_for(2ms);
                  ::send(fd, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL);
              }
              // Holds the connection open until the other side closes it or 1 s passes, so the
              // monitor sees no end of stream before it closes its own side.
              test_support::readUntilClosed(fd, 1s);
          }) {}

    uint16_t port() const { return server_.port(); }
    std::vector<std::string> queries() const {
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    std::vector<Piece> script_;
    // Mutable so that the const queries() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> queries_;
    // Declared last, so it is built after script_ and the mutex its handler uses and destroyed
    // before them.
    test_support::LoopbackServer server_;
};

struct ReplyCase {
    const char *name;
    const char *language;
    std::vector<Piece> script;
    StateKind state;        // Pending: the reply changes nothing
    // Pending cases expect a single space, the text of a row that no reply has changed.
    const char *text;
};

void PrintTo(const ReplyCase &c, std::ostream *out) { *out << c.name; }

// Eighty-two '0' characters with only the sixth (index 5) set to '1'. Kdxz81Characters drops the
// last one and expects no change, so 82 is the length a KDXZ reply needs.
const std::string kKdxzPaperOut = [] {
    std::string reply(82, '0');
    reply[5] = '1';
    return reply;
}();

// Timing: an answer at 100 ms and first bytes at 220 ms are taken, while one at 400 ms leaves the
// row Offline. Lengths: KDXZ needs 82 characters, KDXA eight (a zero byte among them ends the text
// early) and KDXE the code with its line end. A shorter reply leaves the row Pending.
const ReplyCase kReplies[] = {
    {"AnswerWithinThePause", "KDXT", {{100ms, "\x04"}}, StateKind::Error, "Out of paper"},
    {"FirstBytesWithinTheReadTimeOut", "KDXT", {{220ms, "\x0c"}}, StateKind::Error, "Out of ribbon and out of paper"},
    {"AnswerTooLate", "KDXT", {{400ms, "\x04"}}, StateKind::Offline, "Offline"},
    {"ReplyInTwoHalves", "KDXZ", {{150ms, kKdxzPaperOut.substr(0, 40)}, {300ms, kKdxzPaperOut.substr(40)}}, StateKind::Pending, " "},
    {"KdxzOnlyCharacterFiveSet", "KDXZ", {{10ms, kKdxzPaperOut}}, StateKind::Error, "Paper Out"},
    {"Kdxz81Characters", "KDXZ", {{10ms, kKdxzPaperOut.substr(0, 81)}}, StateKind::Pending, " "},
    {"KdxaSevenCharacters", "KDXA", {{10ms, "YNNNNNN"}}, StateKind::Pending, " "},
    {"KdxaZeroByteShortensTheText", "KDXA", {{10ms, std::string("NYNN\0NNN", 8)}}, StateKind::Pending, " "},
    {"KdxaLowerCaseIsNoMark", "KDXA", {{10ms, "yNNNNNNN"}}, StateKind::Ok, "No Error"},
    {"KdxaTwoConditions", "KDXA", {{10ms, "NYYNNNNN\r\n"}}, StateKind::Error, "Paper Out / Ribbon Out"},
    {"KdxeCode", "KDXE", {{10ms, "07\r\n"}}, StateKind::Error, "Paper or Ribbon Empty"},
    {"KdxeUnknownCode", "KDXE", {{10ms, "99\r\n"}}, StateKind::Error, ""},
    {"KdxeTooShort", "KDXE", {{10ms, "07"}}, StateKind::Pending, " "},
    {"KdxtValueNotBits", "KDXT", {{10ms, "\x06"}}, StateKind::Ok, "No Error"},
    {"KdxtHighValue", "KDXT", {{10ms, "\x84"}}, StateKind::Ok, "No Error"},
    {"KdxcZeroFirstByte", "KDXC", {{10ms, std::string("\x00\x80", 2)}}, StateKind::Error, "No ribbon detected"},
    {"KdxcOneByte", "KDXC", {{10ms, "\x0a"}}, StateKind::Error, "Low battery / Out of paper"},
    {"KdxcUnlistedBits", "KDXC", {{10ms, "\xe0\x0f"}}, StateKind::Ok, "No Error"},
};

class ScriptedReplies : public ::testing::TestWithParam<ReplyCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedReplies, ::testing::ValuesIn(kReplies),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(ScriptedReplies, TheReplyWindowAndTheMinimumLengths) {
    const ReplyCase &c = GetParam();
    ScriptedPrinter printer(c.script);
    Monitor monitor(withoutSpooler());
    const RowId id = *monitor.roster().add(networkChoice(c.language, printer.port()));
    monitor.start();
    // Two polls: a reply that changes nothing must still leave the row as it was.
    ASSERT_TRUE(waitFor([&] { return printer.queries().size() >= 2; }, 3s));
    // Also waits until a finished poll has been recorded, so the row is read after at least one
    // outcome.
    ASSERT_TRUE(waitFor([&] { return monitor.roster().row(id)->lastPollDuration.has_value(); }, 2s));
    const RowView row = *monitor.roster().row(id);
    EXPECT_EQ(row.state, c.state) << row.cause;
    EXPECT_EQ(row.text, c.text);
    // The first read on the first connection must equal the language's network status query, byte
    // for byte.
    EXPECT_EQ(printer.queries().front(), printer::FindLanguage(c.language)->status.network);
}

// --- Printers that misbehave ---------------------------------------------------------------------

TEST(Misbehaving, FloodingPrintersAreReadOnlyUpToTheReplyCapacity) {
    Monitor monitor(withoutSpooler());
    auto babble = startPrinter("KDXZ", "ready", Options::Transport::Tcp, "babble");
    auto longReply = startPrinter("KDXT", "paper-out", Options::Transport::Tcp, "long-reply=4096");
    auto ptyBabble = startPrinter("KDXZ", "ready", Options::Transport::Pty, "babble=after-query");
    const RowId a = *monitor.roster().add(networkChoice("KDXZ", babble->port()));
    const RowId b = *monitor.roster().add(networkChoice("KDXT", longReply->port()));
    const RowId c = *monitor.roster().add(serialChoice("KDXZ", ptyBabble->ptyPath()));
    monitor.start();
    for (RowId id : {a, b, c}) {
        ASSERT_TRUE(waitFor([&] { return monitor.roster().row(id)->lastPollDuration.has_value(); }, 3s)) << id;
        const RowView row = *monitor.roster().row(id);
        // No row keeps more than kReplyCapacity bytes, and each poll ends within a second even
        // while data keeps arriving.
        EXPECT_LE(row.reply.size(), kReplyCapacity) << row.printer;
        EXPECT_LT(*row.lastPollDuration, 1000ms) << row.printer;
    }
    // The long KDXT reply, cut at the capacity, still decodes to the paper-out text.
    EXPECT_EQ(monitor.roster().row(b)->text, "Out of paper");
    // Several rounds later the pseudo-terminal still answers each query with its own reply.
    ASSERT_TRUE(waitFor([&] { return monitor.pollsStarted() >= 12; }, 4s));
    EXPECT_EQ(monitor.roster().row(c)->state, StateKind::Ok);
}

TEST(Misbehaving, SlowPrintersWithinAndBeyondTheReplyWindow) {
    Monitor monitor(withoutSpooler());
    auto quick = startPrinter("KDXE", "paused", Options::Transport::Tcp, "slow=100ms");
    auto slow = startPrinter("KDXE", "paused", Options::Transport::Tcp, "slow=600ms");
    auto silent = startPrinter("KDXE", "paused", Options::Transport::Tcp, "no-answer");
    const RowId a = *monitor.roster().add(networkChoice("KDXE", quick->port()));
    const RowId b = *monitor.roster().add(networkChoice("KDXE", slow->port()));
    const RowId c = *monitor.roster().add(networkChoice("KDXE", silent->port()));
    monitor.start();
    // With no state given, waitForState waits for the first state that is not Pending. The 100 ms
    // answer falls within the reply window and the 600 ms one beyond it, like the printer that
    // never answers.
    EXPECT_EQ(waitForState(monitor.roster(), a)->text, "Pause Mode or Paused in Peel Mode");
    EXPECT_EQ(waitForState(monitor.roster(), b)->state, StateKind::Offline);
    EXPECT_EQ(waitForState(monitor.roster(), c)->state, StateKind::Offline);
}

// Counts the connections to `port` that are still being set up (SYN-SENT).
int connectingTo(uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // Skips the header line.
    std::getline(table, line);
    int count = 0;
    char wanted[8];
    // The remote address column reads hex IP:port, so the last four characters are the port in
    // upper-case hex; for example, port 9100 is "238C".
    std::snprintf(wanted, sizeof wanted, "%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // "02" is the SYN-SENT state; only the IPv4 table is read.
        if (state == "02" && remote.substr(remote.size() - 4) == wanted) ++count;
    }
    return count;
}

TEST(Offline, RefusedAtOnceAndAFullBacklogAfterTheDeadlineWithoutASecondConnection) {
    test_support::ListeningSocket full;
    ::listen(full.fd(), 0);
    // Fill the backlog: later connections are left waiting for their handshake.
    std::vector<int> fillers;
    // Four non-blocking connects fill the listener's queue; any left unanswered stay in SYN-SENT.
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(full.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(50ms);
    // Handshakes already hanging are counted before the monitor starts, so the loop below counts
    // only the monitor's own.
    const int before = connectingTo(full.port());

    Monitor monitor(withoutSpooler(platform::UiLanguage::TraditionalChinese));
    // unusedPort gives a port nothing listens on, so this row is refused at once, while the other
    // one hangs on the full queue.
    const RowId refused = *monitor.roster().add(networkChoice("KDXZ", test_support::unusedPort()));
    const RowId hanging = *monitor.roster().add(networkChoice("KDXZ", full.port()));
    const auto started = Clock::now();
    monitor.start();
    // Refused within a second, with its text in the Traditional Chinese chosen for this monitor
    // and the refusal in its cause.
    const auto refusedRow = waitForState(monitor.roster(), refused, StateKind::Offline, 1s);
    EXPECT_EQ(refusedRow->text, "離綫");
    EXPECT_NE(refusedRow->cause.find("refused"), std::string::npos) << refusedRow->cause;
    int most = 0;
    // Samples the monitor's hanging handshakes every 20 ms until the row goes Offline or 4 s pass;
    // most keeps the highest number seen.
    while (monitor.roster().row(hanging)->state != StateKind::Offline && Clock::now() - started < 4s) {
        most = std::max(most, connectingTo(full.port()) - before);
        std::this_thread::sleep_for(20ms);
    }
    const auto offlineAfter = Clock::now() - started;
    EXPECT_EQ(monitor.roster().row(hanging)->state, StateKind::Offline);
    // Offline after the 3000 ms connect deadline named in its cause, but not before. Meanwhile
    // there is at most one handshake at a time, so no second connection is made while the first
    // one hangs.
    EXPECT_GE(offlineAfter, 2900ms);
    EXPECT_LT(offlineAfter, 4000ms);
    EXPECT_LE(most, 1);
    EXPECT_NE(monitor.roster().row(hanging)->cause.find("3000 ms"), std::string::npos);
    // Stopping does not wait for the handshake.
    const auto stopping = Clock::now();
    // stop returns true within 500 ms, even though a handshake is still pending.
    EXPECT_TRUE(monitor.stop());
    EXPECT_LT(Clock::now() - stopping, 500ms);
    for (int fd : fillers) ::close(fd);
}

TEST(Deadline, ALatePoolResultIsDroppedAndTheRowStaysOffline) {
    auto printer = startPrinter("KDXA", "paper-out", Options::Transport::Pty);
    MonitorOptions options = withoutSpooler();
    options.engine.deadline = 120ms;  // shorter than the 200 ms reply pause
    Monitor monitor(options);
    const RowId id = *monitor.roster().add(serialChoice("KDXA", printer->ptyPath()));
    monitor.start();
    // The pool's outcome comes after the 120 ms deadline, so the row goes Offline with that
    // deadline named in its cause.
    const auto row = waitForState(monitor.roster(), id, StateKind::Offline, 2s);
    EXPECT_NE(row->cause.find("no outcome within 120 ms"), std::string::npos) << row->cause;
    // The printer answers every poll, yet its replies come after the deadline and are dropped.
    ASSERT_TRUE(waitFor([&] { return printer->repliesSent() >= 3; }, 3s));
    // Gives a late result time to arrive after the third reply; the row must still be Offline.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(monitor.roster().row(id)->state, StateKind::Offline);
}

// --- Pause, shared ports, locks ------------------------------------------------------------------

TEST(Pause, NothingReachesThePrintersUntilMonitoringResumes) {
    auto network = startPrinter("KDXT", "paper-jam");
    auto local = startPrinter("KDXT", "paper-jam", Options::Transport::Pty);
    Monitor monitor(withoutSpooler());
    const RowId a = *monitor.roster().add(networkChoice("KDXT", network->port()));
    const RowId b = *monitor.roster().add(serialChoice("KDXT", local->ptyPath()));
    monitor.start();
    ASSERT_EQ(waitForState(monitor.roster(), b, StateKind::Error)->text, "Paper Jam");
    // Both rows must show Paused within 700 ms of the pause, the network row with the pause text.
    monitor.pause();
    const auto paused = Clock::now();
    ASSERT_TRUE(waitFor([&] {
        return monitor.roster().row(a)->state == StateKind::Paused && monitor.roster().row(b)->state == StateKind::Paused;
    }, 1s));
    EXPECT_LT(Clock::now() - paused, 700ms);
    EXPECT_EQ(monitor.roster().row(a)->text, "Pause monitor.");
    std::this_thread::sleep_for(300ms);  // a poll in flight at the pause has ended by now
    // Counts are taken once any poll in flight has ended; 1.5 s later, neither printer may have
    // had a new connection or reply.
    const std::size_t connections = network->finishedConnections(), replies = local->repliesSent();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(network->finishedConnections(), connections);
    EXPECT_EQ(local->repliesSent(), replies);
    // After resume, both rows must show their Error text again within a second.
    monitor.resume();
    EXPECT_EQ(waitForState(monitor.roster(), a, StateKind::Error, 1s)->text, "Paper Jam");
    EXPECT_EQ(waitForState(monitor.roster(), b, StateKind::Error, 1s)->text, "Paper Jam");
}

TEST(SharedPort, ALocalPortThatAQueueUsesIsNeverAsked) {
    auto printer = startPrinter("KDXZ", "ready", Options::Transport::Pty);
    Monitor monitor(withoutSpooler());
    const RowId id = *monitor.roster().add(serialChoice("KDXZ", printer->ptyPath()));
    const PortChoice sameDevice = serialChoice("KDXZ", printer->ptyPath());
    // A spooler queue whose device identity is the same pseudo-terminal makes the row's port
    // shared before monitoring starts.
    monitor.roster().applyDiscovery(
        std::vector<SpoolerQueue>{{"Other", "Laser", communication::DeviceIdentity(sameDevice.port)}});
    monitor.start();
    EXPECT_EQ(waitForState(monitor.roster(), id)->text, "One or more printers are using the same port.");
    // After 700 ms of monitoring the printer has sent no reply at all: the shared row is never
    // polled, and it shows icon 1.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(printer->repliesSent(), 0u);
    EXPECT_EQ(monitor.roster().row(id)->icon, 1);
}

TEST(DriverLock, AnInstalledPrinterHeldByAnotherProgramIsOfflineAfterOneSecondWithoutAQuery) {
    const std::string queue = "bcn-test-" + std::to_string(::getpid());
    PollTarget target;
    target.kind = RowKind::Installed;
    target.port.PortType = printer_link::kSpoolerPrinter;
    printer_link::SetFieldText(target.port.DriverPrinterName, std::u16string(queue.begin(), queue.end()));
    target.language = printer::FindLanguage("KDXZ");
    std::atomic<bool> stop{false};
    {
        // Takes the queue's lock with no wait, standing in for the other program.
        platform::DriverLock held(queue, 0ms);
        ASSERT_TRUE(held.owns()) << held.problem();
        // The file name is checked exactly, because a program can exclude another only by locking
        // the same file.
        EXPECT_EQ(platform::DriverLock::file(queue).filename(), "Mutex_ZANO_USB_DRIVER_" + queue + ".lock");
        const auto started = Clock::now();
        const PollOutcome outcome = ExchangeThroughLibrary(target, stop);
        const auto waited = Clock::now() - started;
        EXPECT_EQ(outcome.result, PollResult::Offline);
        EXPECT_NE(outcome.cause.find("in use by another program"), std::string::npos) << outcome.cause;
        // The poll waits about a second for the lock, then gives up Offline.
        EXPECT_GE(waited, 950ms);
        EXPECT_LT(waited, 2000ms);
    }
    // Released on every path: the poll's own lock is gone with its outcome.
    platform::DriverLock again(queue, 0ms);
    EXPECT_TRUE(again.owns());
}

// --- Rows that come and go while their printers are polled ---------------------------------------

TEST(RowIdentity, EveryRowShowsItsOwnPrinterWhileRowsComeAndGo) {
    const char *states[] = {"paper-out", "head-open", "paused", "buffer-full", "label-waiting"};
    const char *texts[] = {"Paper Out", "Head Up", "Paused", "Buffer Full", "Label Waitting"};
    std::vector<std::unique_ptr<emulator::Printer>> printers;
    for (const char *state : states) printers.push_back(startPrinter("KDXZ", state));
    Monitor monitor(withoutSpooler());
    std::map<RowId, std::string> expected;
    // The first three printers get rows at the start; printers 3 and 4 take turns as the row added
    // each round.
    for (int i = 0; i < 3; ++i) expected[*monitor.roster().add(networkChoice("KDXZ", printers[i]->port()))] = texts[i];
    monitor.start();
    for (int round = 0; round < 6; ++round) {
        // Insert at the top, delete one, add one after the first row, all while polls run.
        monitor.roster().applyDiscovery(std::vector<SpoolerQueue>{{"Q" + std::to_string(round), "MXR-KDXZ", ""}});
        const RowId first = monitor.roster().rows().at(0).id;
        // next alternates 3, 4, 3, …: even rounds add printer 3's row and remove it again, while
        // odd rounds add printer 4's row and keep it, so three rows for printer 4 remain.
        const int next = 3 + round % 2;
        const RowId added = *monitor.roster().add(networkChoice("KDXZ", printers[next]->port()), first);
        expected[added] = texts[next];
        // Gives polls time to start on the new row before it may be removed.
        std::this_thread::sleep_for(120ms);
        const RowId gone[] = {added};
        if (round % 2 == 0) {
            monitor.roster().remove(gone);
            expected.erase(added);
        }
    }
    // After 800 ms every remaining row must show its own printer's text; a removed row's late
    // result landing on another row would show up here.
    std::this_thread::sleep_for(800ms);
    for (const auto &[id, text] : expected) EXPECT_EQ(monitor.roster().row(id)->text, text) << monitor.roster().row(id)->printer;
}

}  // namespace
