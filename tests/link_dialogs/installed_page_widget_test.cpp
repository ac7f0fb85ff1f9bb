// The installed-printer page's widgets against a private CUPS scheduler: the listed queues,
// what the network-printer check box enables, and OK for a queue and for a network printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/link_settings_dialog.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"
#include "tests/link_dialogs/loopback_search.h"
#include "tests/link_dialogs/private_spooler_test.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace {

using namespace link_dialog_tests;
using namespace std::chrono_literals;

// The host records every dialog number whose texts it applies. Counting this number in
// appliedDialogs tells whether a search dialog was opened.
constexpr int kSearchDialog = printer_link::dialog_numbers::search_dialog::kDialog;

std::string socketUri(uint16_t port) { return "socket://127.0.0.1:" + std::to_string(port); }

class InstalledPageWidgetTest : public PrivateSpoolerTest {
protected:
    // comType 2 builds only the installed-printer page. kQuickSearch shortens the search dialog's
    // progress, and show() makes visibility and mouse clicks behave as for a user.
    LinkSettingsDialog &open(const tagPORTINFO &port) {
        LinkDialogInputs inputs = inputsFor(port);
        inputs.comType = 2;
        dialog_ = std::make_unique<LinkSettingsDialog>(inputs, host_, LinkDevices::library(), nullptr, kQuickSearch);
        dialog_->show();
        return *dialog_;
    }
    InstalledPrintersPage &page() { return *dialog_->installedPage(); }

    // choices covers the IPv4 and IPv6 buttons and the port field together, since they are enabled
    // as one.
    void expectEnabled(bool printers, bool choices, bool ipv4List, bool ipv6List) {
        EXPECT_EQ(page().printers()->isEnabled(), printers);
        EXPECT_EQ(page().fields().ipv4()->isEnabled(), choices);
        EXPECT_EQ(page().fields().ipv6()->isEnabled(), choices);
        EXPECT_EQ(page().fields().port()->isEnabled(), choices);
        EXPECT_EQ(page().fields().list(kIpv4)->isEnabled(), ipv4List);
        EXPECT_EQ(page().fields().list(kIpv6)->isEnabled(), ipv6List);
    }

    RecordingHost host_;
    std::unique_ptr<LinkSettingsDialog> dialog_;
};

TEST_F(InstalledPageWidgetTest, TheCheckBoxSwitchesBetweenQueuesAndANetworkPrinter) {
    const std::string uri = socketUri(test_support::unusedPort());
    queues().addMaker("a_label", uri);
    queues().addWithModel("b_office", uri, "Generic Label Printer");
    queues().addMaker("c_label", uri);
    test_support::ListeningSocket target;
    LoopbackSearch search("127.0.0.1/32", target.port());
    open(portOfKind(kSpoolerPrinter));

    EXPECT_EQ(entriesOf(page().printers()), (std::vector<std::string>{"a_label", "c_label"}));
    EXPECT_FALSE(page().networkPrinter()->isChecked());
    expectEnabled(true, false, false, false);
    // While the box is clear, this click must open no search dialog.
    page().fields().ipv4()->click();
    EXPECT_EQ(std::count(host_.appliedDialogs.begin(), host_.appliedDialogs.end(), kSearchDialog), 0)
        << "no search while the box is clear";

    // Ticking switches the copy to a network printer and fills in port 9100.
    page().networkPrinter()->click();
    EXPECT_EQ(dialog_->model().copy().port.PortType, kNetworkPrinter);
    EXPECT_EQ(page().fields().port()->text().toStdString(), "9100");
    expectEnabled(false, true, false, false);

    page().fields().ipv4()->click();
    EXPECT_EQ(entriesOf(page().fields().list(kIpv4)), std::vector<std::string>{"127.0.0.1"});
    expectEnabled(false, true, true, false);

    // Clearing the box returns the copy to a spooler printer and disables every address control,
    // including the filled IPv4 list.
    page().networkPrinter()->click();
    EXPECT_EQ(dialog_->model().copy().port.PortType, kSpoolerPrinter);
    expectEnabled(true, false, false, false);
}

TEST_F(InstalledPageWidgetTest, OkTestsTheChosenQueuesDevice) {
    emulator::Options options;
    options.language = "KDXZ";
    emulator::Printer printer(options);
    queues().addMaker("a_label", socketUri(test_support::unusedPort()));
    queues().addMaker("b_label", socketUri(printer.port()));
    open(portOfKind(kSpoolerPrinter));
    // pick clicks the entry in the popup, so the selection goes through the same signal a user
    // fires.
    pick(page().printers(), 1);
    dialog_->okButton()->click();

    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(printer.waitUntil([&] { return printer.finishedConnections() >= 1; }, 5s));
    const LinkDialogResult result = dialog_->result();
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.port.PortType, kSpoolerPrinter);
    EXPECT_EQ(fieldOf(result.port.DriverPrinterName), "b_label");
}

TEST_F(InstalledPageWidgetTest, OkWithANetworkPrinterClearsTheQueueName) {
    emulator::Options options;
    options.language = "KDXZ";
    emulator::Printer printer(options);
    queues().addMaker("a_label", socketUri(test_support::unusedPort()));
    // The search probes the emulator's port on loopback, and retyping the port field makes OK test
    // that same port.
    LoopbackSearch search("127.0.0.1/32", printer.port());
    open(portOfKind(kSpoolerPrinter));
    page().networkPrinter()->click();
    page().fields().ipv4()->click();
    retype(page().fields().port(), QString::number(printer.port()));
    dialog_->okButton()->click();

    EXPECT_FALSE(dialog_->isVisible());
    const LinkDialogResult result = dialog_->result();
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.port.PortType, kNetworkPrinter);
    EXPECT_EQ(fieldOf(result.port.DriverPrinterName), "");
    EXPECT_EQ(fieldOf(result.port.NetAddress), "127.0.0.1");
    EXPECT_EQ(result.port.NetPort, printer.port());
    EXPECT_EQ(result.netIPVersion, kIpv4);
}

// With no maker queue the widget list is empty, while the copy keeps the stored queue name.
TEST_F(InstalledPageWidgetTest, WithoutMakerQueuesTheListStaysEmpty) {
    queues().addWithModel("b_office", socketUri(test_support::unusedPort()), "Generic Label Printer");
    tagPORTINFO stored = portOfKind(kSpoolerPrinter);
    setField(stored.DriverPrinterName, "removed_label");
    open(stored);
    EXPECT_EQ(page().printers()->count(), 0);
    EXPECT_EQ(fieldOf(dialog_->model().copy().port.DriverPrinterName), "removed_label");
}

}  // namespace
