// The link settings dialog's widgets: what they show, the lists that change the language and
// the page, and OK and Cancel against an emulated printer on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <memory>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/link_settings_dialog.h"
#include "tests/link/support/loopback_server.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"
#include "tools/printer-emulator/printer_emulator.h"

namespace {

using namespace link_dialog_tests;
using namespace std::chrono_literals;

// The emulator speaks "KDXZ"; tests target its port() and wait on finishedConnections to see that
// OK reached it.
std::unique_ptr<emulator::Printer> startPrinter() {
    emulator::Options options;
    options.language = "KDXZ";
    return std::make_unique<emulator::Printer>(options);
}

// portTests_.ports records every port test, which lets a test prove that nothing was opened.
class LinkSettingsDialogTest : public ::testing::Test {
protected:
    RecordingHost host_;
    RecordedPortTests portTests_;
};

// The dialog is never shown, so isVisibleTo checks the page's own visibility. The serial constants
// show up as "2", "Odd" and "DTR/DSR", and a serial port selects family index 0.
TEST_F(LinkSettingsDialogTest, WidgetsShowTheOpenedState) {
    tagPORTINFO port = portOfKind(kSerialPort);
    setField(port.COMPortName, "COM3");
    port.BaudRate = 19200;
    port.DataSize = 7;
    port.StopBits = kTwoStopBits;
    port.ParityBits = kOddParity;
    port.FlowControl = kDtrDsrFlow;
    LinkSettingsDialog dialog(inputsFor(port, "KDXA", "RAM"), host_, portTests_.devices());

    EXPECT_EQ(textOf(dialog.languages()), "KDXA");
    EXPECT_EQ(entriesOf(dialog.memories()), (std::vector<std::string>{"FLASH", "RAM"}));
    EXPECT_EQ(textOf(dialog.memories()), "RAM");
    EXPECT_EQ(dialog.families()->currentIndex(), 0);
    ASSERT_EQ(dialog.visiblePage(), dialog.serialPage());
    EXPECT_TRUE(dialog.serialPage()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.networkPage()->isVisibleTo(&dialog));

    SerialPage *page = dialog.serialPage();
    EXPECT_EQ(textOf(page->name()), "COM3");
    EXPECT_EQ(textOf(page->speed()), "19200");
    EXPECT_EQ(textOf(page->dataBits()), "7");
    EXPECT_EQ(textOf(page->stopBits()), "2");
    EXPECT_EQ(textOf(page->parity()), "Odd");
    EXPECT_EQ(textOf(page->flow()), "DTR/DSR");
    EXPECT_TRUE(portTests_.ports.empty()) << "nothing is opened before OK";
}

// Opened with RAM, picking KDXC cuts the memory list down to FLASH and moves the model there. KDXA
// brings RAM back, and picking entry 1 selects it.
TEST_F(LinkSettingsDialogTest, ChoosingKdxcLeavesOnlyFlash) {
    LinkSettingsDialog dialog(inputsFor(portOfKind(kSerialPort), "KDXZ", "RAM"), host_, portTests_.devices());
    dialog.show();
    pick(dialog.languages(), dialog.languages()->findText("KDXC"));
    EXPECT_EQ(entriesOf(dialog.memories()), std::vector<std::string>{"FLASH"});
    EXPECT_EQ(printer_link::MemoryName(dialog.model().memory()), "FLASH");

    pick(dialog.languages(), dialog.languages()->findText("KDXA"));
    EXPECT_EQ(entriesOf(dialog.memories()), (std::vector<std::string>{"FLASH", "RAM"}));
    pick(dialog.memories(), 1);
    EXPECT_EQ(printer_link::MemoryName(dialog.model().memory()), "RAM");
}

// Picked positions map onto constants: parity entry 2 gives kEvenParity, flow entry 3 gives
// kNoFlow. The typed name lands in the 20-character COMPortName field.
TEST_F(LinkSettingsDialogTest, SerialChoicesGoIntoTheCopy) {
    LinkSettingsDialog dialog(inputsFor(portOfKind(kSerialPort)), host_, portTests_.devices());
    dialog.show();
    SerialPage *page = dialog.serialPage();
    pick(page->speed(), page->speed()->findText("57600"));
    pick(page->parity(), 2);
    pick(page->flow(), 3);
    retype(page->name()->lineEdit(), "/dev/pts/9");
    const tagPORTINFO &copy = dialog.model().copy().port;
    EXPECT_EQ(copy.BaudRate, 57600);
    EXPECT_EQ(copy.ParityBits, kEvenParity);
    EXPECT_EQ(copy.FlowControl, kNoFlow);
    EXPECT_EQ(shortFieldOf(copy.COMPortName), "/dev/pts/9");
}

// A family index selects both the visible page and the copy's kind: 1 gives parallel, 3 gives
// network. The parallel page's name starts empty.
TEST_F(LinkSettingsDialogTest, TheFamilyListShowsTheChosenPage) {
    LinkSettingsDialog dialog(inputsFor(portOfKind(kSerialPort)), host_, portTests_.devices());
    dialog.show();
    pick(dialog.families(), 1);
    EXPECT_EQ(dialog.visiblePage(), dialog.parallelPage());
    EXPECT_TRUE(dialog.parallelPage()->isVisible());
    EXPECT_FALSE(dialog.serialPage()->isVisible());
    EXPECT_EQ(textOf(dialog.parallelPage()->name()), "");
    EXPECT_EQ(dialog.model().copy().port.PortType, kParallelPort);

    pick(dialog.families(), 3);
    EXPECT_EQ(dialog.visiblePage(), dialog.networkPage());
    EXPECT_TRUE(dialog.networkPage()->isVisible());
    EXPECT_EQ(dialog.model().copy().port.PortType, kNetworkPrinter);
}

// With comType 2, no other page is built, and the family list and its label are hidden. The fake's
// single installed printer, whose model carries the maker text, is listed.
TEST_F(LinkSettingsDialogTest, FamilyTwoShowsOnlyTheInstalledPrinterPage) {
    FakeDevices fake;
    fake.installed = {{"label_one", "MXR-KDXZ Test"}};
    LinkDialogInputs inputs = inputsFor(portOfKind(kSpoolerPrinter));
    inputs.comType = 2;
    LinkSettingsDialog dialog(inputs, host_, fake.devices());
    dialog.show();
    ASSERT_NE(dialog.installedPage(), nullptr);
    EXPECT_EQ(dialog.serialPage(), nullptr);
    EXPECT_EQ(dialog.parallelPage(), nullptr);
    EXPECT_EQ(dialog.usbPage(), nullptr);
    EXPECT_EQ(dialog.networkPage(), nullptr);
    EXPECT_TRUE(dialog.installedPage()->isVisible());
    EXPECT_FALSE(dialog.families()->isVisible());
    auto *familyLabel = qtcommon::ControlOf<QLabel>(&dialog, dialog_numbers::link_dialog::kFamilyLabel);
    ASSERT_NE(familyLabel, nullptr);
    EXPECT_FALSE(familyLabel->isVisible());
    EXPECT_EQ(entriesOf(dialog.installedPage()->printers()), std::vector<std::string>{"label_one"});
}

// A reachable emulator makes OK close the dialog, store the language and memory, then bind, with
// no message shown.
TEST_F(LinkSettingsDialogTest, OkReachesTheEmulatedPrinterAndHandsTheChoiceBack) {
    auto printer = startPrinter();
    LinkSettingsDialog dialog(inputsFor(networkPort("127.0.0.1", printer->port()), "KDXT", "RAM", kIpv4), host_,
                              portTests_.devices());
    dialog.show();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(printer->waitUntil([&] { return printer->finishedConnections() >= 1; }, 5s));
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"store", "bind"}));
    EXPECT_EQ(host_.storedChoices, (std::vector<std::pair<std::string, std::string>>{{"KDXT", "RAM"}}));
    EXPECT_TRUE(host_.messages.empty());

    const LinkDialogResult result = dialog.result();
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.language, "KDXT");
    EXPECT_EQ(result.port.PortType, kNetworkPrinter);
    EXPECT_EQ(fieldOf(result.port.NetAddress), "127.0.0.1");
    EXPECT_EQ(result.port.NetPort, printer->port());
    EXPECT_EQ(result.netIPVersion, kIpv4);
}

// The unused port fails the port test: message 707 is parented to the dialog, nothing is stored,
// and exactly one port was tested. Retyping the emulator's port lets the second OK succeed.
TEST_F(LinkSettingsDialogTest, AClosedPortKeepsTheDialogOpenUntilTheRightPortIsTyped) {
    auto printer = startPrinter();
    const uint16_t closed = test_support::unusedPort();
    LinkSettingsDialog dialog(inputsFor(networkPort("127.0.0.1", closed), "KDXZ", "FLASH", kIpv4), host_,
                              portTests_.devices());
    dialog.show();
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(host_.messages, std::vector<int>{707});
    EXPECT_EQ(host_.parents, std::vector<QWidget *>{&dialog});
    EXPECT_TRUE(host_.calls.empty()) << "nothing is stored";
    EXPECT_FALSE(dialog.result().accepted);
    ASSERT_EQ(portTests_.ports.size(), 1u);
    EXPECT_EQ(portTests_.ports[0].NetPort, closed);

    retype(dialog.networkPage()->fields().port(), QString::number(printer->port()));
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.result().accepted);
    EXPECT_EQ(dialog.result().port.NetPort, printer->port());
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"store", "bind"}));
}

// Failed store and bind each show their message, 201 then 400. Neither keeps the dialog open or
// undoes acceptance.
TEST_F(LinkSettingsDialogTest, FailedStoreAndBindShowTheirMessagesAndStillClose) {
    auto printer = startPrinter();
    host_.storeSucceeds = false;
    host_.bindSucceeds = false;
    LinkSettingsDialog dialog(inputsFor(networkPort("127.0.0.1", printer->port()), "KDXZ", "FLASH", kIpv4), host_,
                              portTests_.devices());
    dialog.show();
    dialog.okButton()->click();
    EXPECT_EQ(host_.messages, (std::vector<int>{201, 400}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.result().accepted);
}

// Cancel discards every change: the result stays zeroed (kind 0, empty language), and no port
// test, store or message happens.
TEST_F(LinkSettingsDialogTest, CancelChangesNothing) {
    tagPORTINFO port = portOfKind(kSerialPort);
    setField(port.COMPortName, "COM2");
    LinkSettingsDialog dialog(inputsFor(port, "KDXZ", "RAM"), host_, portTests_.devices());
    dialog.show();
    pick(dialog.languages(), dialog.languages()->findText("KDXC"));
    pick(dialog.families(), 1);
    retype(dialog.parallelPage()->name()->lineEdit(), "LPT4");
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);

    EXPECT_FALSE(dialog.isVisible());
    const LinkDialogResult result = dialog.result();
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.port.PortType, 0);
    EXPECT_EQ(result.language, "");
    EXPECT_TRUE(portTests_.ports.empty());
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(LinkSettingsDialogTest, RunningModallyReturnsTheAcceptedChoice) {
    auto printer = startPrinter();
    bool clicked = false;
    // The zero-delay timer fires inside the modal loop that RunLinkSettingsDialog starts, so the
    // active modal widget is the dialog, and OK is clicked there.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<LinkSettingsDialog *>(QApplication::activeModalWidget())) {
            clicked = true;
            dialog->okButton()->click();
        }
    });
    // A dialog still open after this ends the test rather than hanging it.
    QTimer guard;
    // After 10 seconds, whatever modal dialog is still open is rejected, so the call below
    // returns.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) dialog->done(QDialog::Rejected);
    });
    guard.start(10000);
    // Run with no parent and the library's devices, the dialog reaches the emulator, so the
    // accepted port carries its port number.
    const LinkDialogResult result = RunLinkSettingsDialog(
        nullptr, inputsFor(networkPort("127.0.0.1", printer->port()), "KDXZ", "FLASH", kIpv4), host_);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.port.NetPort, printer->port());
}

}  // namespace
