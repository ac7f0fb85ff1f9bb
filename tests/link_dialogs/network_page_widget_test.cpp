// The network page's widgets: the IP choices and lists, the port field's validator, and the
// library's network search on loopback behind the IP choices.
#include <gtest/gtest.h>

#include <QValidator>
#include <memory>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/link_settings_dialog.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"
#include "tests/link_dialogs/loopback_search.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace {

using namespace link_dialog_tests;
using namespace std::chrono_literals;

// Drives the Qt network page of LinkSettingsDialog through its widgets: the IP radio choices, the
// address lists, the port field and its validator, and the OK button. The fixture builds the
// dialog with RecordingHost, which records messages, their parents and applied dialogs, with
// RecordedPortTests, which records tested ports, with no parent and with kQuickSearch, then shows
// it. The library's own network search runs against loopback through the environment settings of
// LoopbackSearch. Its targets are either a ListeningSocket or an emulated printer, and the checks
// compare widget state with the model behind it.
class NetworkPageWidgetTest : public ::testing::Test {
protected:
    // The page check is an EXPECT, because gtest's ASSERT macros can only be used in functions
    // that return void.
    LinkSettingsDialog &open(const tagPORTINFO &port, int netIPVersion) {
        dialog_ = std::make_unique<LinkSettingsDialog>(inputsFor(port, "KDXZ", "FLASH", netIPVersion), host_,
                                                       portTests_.devices(), nullptr, kQuickSearch);
        dialog_->show();
        EXPECT_EQ(dialog_->visiblePage(), dialog_->networkPage());
        return *dialog_;
    }
    NetworkAddressFields &fields() { return dialog_->networkPage()->fields(); }

    RecordingHost host_;
    RecordedPortTests portTests_;
    std::unique_ptr<LinkSettingsDialog> dialog_;
};

// Both radio choices start enabled but unchecked, both lists disabled, and the stored port 4000 is
// shown as 9100.
TEST_F(NetworkPageWidgetTest, WithoutAnIpVersionNeitherChoiceIsSelectedAndThePortIs9100) {
    open(networkPort("", 4000), kNoIpVersion);
    EXPECT_FALSE(fields().ipv4()->isChecked());
    EXPECT_FALSE(fields().ipv6()->isChecked());
    EXPECT_TRUE(fields().ipv4()->isEnabled());
    EXPECT_TRUE(fields().ipv6()->isEnabled());
    EXPECT_FALSE(fields().list(kIpv4)->isEnabled());
    EXPECT_FALSE(fields().list(kIpv6)->isEnabled());
    EXPECT_EQ(fields().port()->text().toStdString(), "9100");
}

TEST_F(NetworkPageWidgetTest, AStoredIpv6AddressIsShownInItsList) {
    open(networkPort("::1", 6101), kIpv6);
    EXPECT_TRUE(fields().ipv6()->isChecked());
    EXPECT_FALSE(fields().ipv4()->isChecked());
    EXPECT_EQ(textOf(fields().list(kIpv6)), "::1");
    EXPECT_TRUE(fields().list(kIpv6)->isEnabled());
    EXPECT_FALSE(fields().list(kIpv4)->isEnabled());
    EXPECT_EQ(fields().port()->text().toStdString(), "6101");
}

// Each row retypes the field, moves the cursor to the end and types keys. The validator drops any
// key that would leave a non-digit or a value over 65535, so "80a" leaves "80", and the model's
// port text matches the widget after each row.
TEST_F(NetworkPageWidgetTest, ThePortFieldRefusesKeysBeyond65535) {
    open(networkPort("127.0.0.1", 9100), kIpv4);
    struct Typing {
        const char *start, *typed, *shown;
    };
    for (const Typing &t : {Typing{"65535", "1", "65535"}, Typing{"9999", "9", "9999"}, Typing{"", "80a", "80"},
                            Typing{"6553", "6", "6553"}}) {
        retype(fields().port(), t.start);
        QTest::keyClick(fields().port(), Qt::Key_End);
        QTest::keyClicks(fields().port(), t.typed);
        EXPECT_EQ(fields().port()->text().toStdString(), t.shown) << t.start << " + " << t.typed;
        EXPECT_EQ(dialog_->model().network().address().portText(), t.shown) << t.start << " + " << t.typed;
    }
    // Pasted text meets the same rule.
    QString pasted = QStringLiteral("655351");
    int position = 0;
    // Calling the validator directly stands in for a paste; "655351" is over 65535 and so Invalid.
    EXPECT_EQ(fields().port()->validator()->validate(pasted, position), QValidator::Invalid);
}

// OK resets port 80 to 9100 before the port test runs. The empty address then fails with 707, and
// the dialog stays open.
TEST_F(NetworkPageWidgetTest, Port80Becomes9100AtOkAndAnEmptyAddressIsTested) {
    open(networkPort("", 0), kNoIpVersion);
    retype(fields().port(), "80");
    dialog_->okButton()->click();
    EXPECT_EQ(fields().port()->text().toStdString(), "9100");
    ASSERT_EQ(portTests_.ports.size(), 1u);
    EXPECT_EQ(portTests_.ports[0].NetPort, 9100);
    EXPECT_EQ(fieldOf(portTests_.ports[0].NetAddress), "");
    EXPECT_EQ(host_.messages, std::vector<int>{707}) << "an empty address cannot be opened";
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(NetworkPageWidgetTest, ClickingIpv4SearchesLoopbackAndFillsItsList) {
    test_support::ListeningSocket target;
    LoopbackSearch search("127.0.0.1/32", target.port());
    open(networkPort("", 0), kNoIpVersion);
    QTest::mouseClick(fields().ipv4(), Qt::LeftButton);

    EXPECT_EQ(host_.appliedDialogs.back(), printer_link::dialog_numbers::search_dialog::kDialog)
        << "the search dialog ran";
    EXPECT_TRUE(fields().ipv4()->isChecked());
    EXPECT_FALSE(fields().ipv6()->isChecked());
    EXPECT_EQ(entriesOf(fields().list(kIpv4)), std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(textOf(fields().list(kIpv4)), "127.0.0.1");
    EXPECT_TRUE(fields().list(kIpv4)->isEnabled());
    EXPECT_FALSE(fields().list(kIpv6)->isEnabled());
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(dialog_->model().copy().netIPVersion, kNoIpVersion) << "the IP version changes at OK only";
}

// Nothing listens on the unused port, so the search finds nothing, and 602 is shown with the
// dialog as its parent.
TEST_F(NetworkPageWidgetTest, ASearchThatFindsNothingShows602) {
    LoopbackSearch search("127.0.0.1/32", test_support::unusedPort());
    open(networkPort("127.0.0.1", 9100), kIpv4);
    fields().ipv6()->click();
    EXPECT_EQ(host_.messages, std::vector<int>{602});
    EXPECT_EQ(host_.parents, std::vector<QWidget *>{dialog_.get()});
    EXPECT_TRUE(fields().ipv6()->isChecked());
    EXPECT_FALSE(fields().ipv4()->isChecked());
    EXPECT_EQ(fields().list(kIpv6)->count(), 0);
    EXPECT_EQ(dialog_->model().copy().netIPVersion, kIpv4);
}

// The port field is retyped to the emulator's port because the page starts at 9100. A successful
// OK closes the dialog.
TEST_F(NetworkPageWidgetTest, TheFoundPrinterIsTakenAtOk) {
    emulator::Options options;
    options.language = "KDXA";
    emulator::Printer printer(options);
    LoopbackSearch search("127.0.0.1/32", printer.port());
    open(networkPort("", 0), kNoIpVersion);
    fields().ipv4()->click();
    ASSERT_EQ(textOf(fields().list(kIpv4)), "127.0.0.1");
    retype(fields().port(), QString::number(printer.port()));
    dialog_->okButton()->click();

    EXPECT_FALSE(dialog_->isVisible());
    const LinkDialogResult result = dialog_->result();
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.netIPVersion, kIpv4);
    EXPECT_EQ(fieldOf(result.port.NetAddress), "127.0.0.1");
    EXPECT_EQ(result.port.NetPort, printer.port());
    // The search's probe and the port test each connected.
    EXPECT_TRUE(printer.waitUntil([&] { return printer.finishedConnections() >= 2; }, 5s));
}

// Creating a socket on ::1 throws where there is no IPv6 loopback, and GTEST_SKIP then ends the
// test as skipped.
TEST_F(NetworkPageWidgetTest, ClickingIpv6SearchesTheIpv6Loopback) {
    std::unique_ptr<test_support::ListeningSocket> target;
    try {
        target = std::make_unique<test_support::ListeningSocket>("::1");
    } catch (const std::exception &error) {
        GTEST_SKIP() << "no IPv6 loopback here: " << error.what();
    }
    LoopbackSearch search("::1", target->port());
    open(networkPort("", 0), kNoIpVersion);
    fields().ipv6()->click();
    EXPECT_EQ(entriesOf(fields().list(kIpv6)), std::vector<std::string>{"::1"});
    EXPECT_TRUE(fields().list(kIpv6)->isEnabled());
    EXPECT_FALSE(fields().list(kIpv4)->isEnabled());
    EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
