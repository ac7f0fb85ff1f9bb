// The network search dialog running the communication library's search on loopback: what it
// finds, its progress, and that it cannot be closed before the search is over.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/search_network_dialog.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"
#include "tests/link_dialogs/loopback_search.h"

namespace {

using namespace link_dialog_tests;
using namespace std::chrono_literals;
using test_support::ListeningSocket;

// One row of the table below: a listening socket is opened on each address in listeners, networks
// is the text the search is set to probe, and found is the exact address list the outcome must
// hold, in that order.
struct SearchCase {
    const char *what;
    std::vector<std::string> listeners;  // loopback addresses that accept on the search port
    std::string networks;
    std::vector<std::string> found;
};

// Lets gtest name each instantiated case by its what text instead of printing the struct's bytes.
void PrintTo(const SearchCase &c, std::ostream *out) { *out << c.what; }

class NetworkSearchOnLoopback : public ::testing::TestWithParam<SearchCase> {};

TEST_P(NetworkSearchOnLoopback, FindsTheHostsThatAccept) {
    const SearchCase &c = GetParam();
    std::vector<std::unique_ptr<ListeningSocket>> listeners;
    uint16_t port = 0;
    // Starting from 0, each socket is handed the port of the one opened before it, so every
    // listener shares the one search port.
    for (const std::string &address : c.listeners) {
        listeners.push_back(std::make_unique<ListeningSocket>(address, 0, port));
        port = listeners.back()->port();
    }
    // With no listener there is no port to borrow, so a port nothing listens on is used and every
    // probe fails.
    if (listeners.empty()) port = test_support::unusedPort();
    LoopbackSearch search(c.networks, port);
    RecordingHost host;

    // Runs the dialog with no parent on an IPv4 network port without an address, using the
    // library's own search; found must be true exactly when at least one address is expected.
    const NetworkSearchOutcome outcome = RunNetworkSearch(nullptr, networkPort("", 0), kIpv4,
                                                          LinkDevices::library().searchNetwork, host, kQuickSearch);
    EXPECT_EQ(outcome.found, !c.found.empty()) << c.what;
    EXPECT_EQ(outcome.addresses, c.found) << c.what;
    // The host must have been asked for the texts of the search dialog once, and of no other
    // dialog.
    EXPECT_EQ(host.appliedDialogs, std::vector<int>{printer_link::dialog_numbers::search_dialog::kDialog});
}

INSTANTIATE_TEST_SUITE_P(
    Networks, NetworkSearchOnLoopback,
    ::testing::Values(SearchCase{"one host", {"127.0.0.1"}, "127.0.0.1/32", {"127.0.0.1"}},
                      SearchCase{"two hosts of a small network", {"127.0.0.3", "127.0.0.2"}, "127.0.0.0/29",
                                 {"127.0.0.2", "127.0.0.3"}},
                      SearchCase{"a listed host that does not accept", {"127.0.0.1"}, "127.0.0.2,127.0.0.1",
                                 {"127.0.0.1"}},
                      SearchCase{"nothing accepts", {}, "127.0.0.1/32", {}},
                      // Refused by the library before anything is probed.
                      SearchCase{"a network too large to probe", {"127.0.0.1"}, "127.0.0.0/8", {}}));

TEST(SearchNetworkDialog, TheBarRunsToTheEndAndTheDialogClosesItself) {
    ListeningSocket target;
    LoopbackSearch search("127.0.0.1/32", target.port());
    RecordingHost host;
    SearchNetworkDialog dialog(networkPort("", 0), kIpv4, LinkDevices::library().searchNetwork, host, nullptr,
                               kQuickSearch);
    std::vector<int> values;
    // Records every value the bar passes through while exec runs.
    QObject::connect(dialog.progress(), &QProgressBar::valueChanged, [&](int value) { values.push_back(value); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.progress()->value(), 100);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Every step from 90 to 100 must appear, so the bar may not jump over the end of the search.
    for (int step = 90; step <= 100; ++step)
        EXPECT_NE(std::find(values.begin(), values.end(), step), values.end()) << step;
    EXPECT_TRUE(dialog.outcome().found);
}

TEST(SearchNetworkDialog, EscapeAndClosingAreRefusedUntilTheSearchIsOver) {
    ListeningSocket target;
    LoopbackSearch search("127.0.0.1/32", target.port());
    RecordingHost host;
    // The library's search, held back until the test lets it run.
    std::atomic<bool> go{false};
    // Blocks the search thread, polling every 2 ms, until go is set, then calls the library's
    // search, which keeps the dialog in its running state for as long as the test needs.
    auto held = [&go, library = LinkDevices::library().searchNetwork](const tagPORTINFO &port, int ipVersion,
                                                                       SearchStatus &status) {
        while (!go) std::this_thread::sleep_for(2ms);
        return library(port, ipVersion, status);
    };
    SearchNetworkDialog dialog(networkPort("", 0), kIpv4, held, host, nullptr, kQuickSearch);
    // Declared after the dialog, so a test that stops early lets the search run before the
    // dialog waits for it.
    struct Release {
        std::atomic<bool> &go;
        ~Release() { go = true; }
    } release{go};
    dialog.show();
    // Gives the event loop 50 ms to start the held search before the attempts to close.
    QTest::qWait(50);
    // Three ways of closing are tried, Escape, close and reject; the checks below require all of
    // them to leave the dialog open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    dialog.reject();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_LE(dialog.progress()->value(), 90);
    EXPECT_FALSE(dialog.outcome().found) << "nothing is reported before the search is over";

    // Releasing the search lets it finish; waitFor polls until the dialog has hidden itself, which
    // it must do as Accepted.
    go = true;
    EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.outcome().addresses, std::vector<std::string>{"127.0.0.1"});
}

}  // namespace
