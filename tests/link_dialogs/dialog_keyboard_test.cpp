// The keyboard in the link settings dialog: Esc never closes it, Enter on any control of a page
// is OK, and Tab runs from the lists through the visible page to OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>

#include "link/dialogs/qt/link_settings_dialog.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"

namespace {

using namespace link_dialog_tests;

// open builds a dialog from the inputs, the recording host and the fake devices, then shows and
// activates it. It waits until the dialog is active so that key clicks reach the focused control.
// Each call replaces the previous dialog.
class DialogKeyboardTest : public ::testing::Test {
protected:
    LinkSettingsDialog &open(const LinkDialogInputs &inputs) {
        dialog_ = std::make_unique<LinkSettingsDialog>(inputs, host_, fake_.devices());
        dialog_->show();
        dialog_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        return *dialog_;
    }

    // Members are destroyed in reverse order, so the dialog goes before the host and devices it
    // was built with.
    RecordingHost host_;
    FakeDevices fake_;
    std::unique_ptr<LinkSettingsDialog> dialog_;
};

TEST_F(DialogKeyboardTest, EscapeClosesNeitherTheDialogNorAPage) {
    LinkSettingsDialog &dialog = open(inputsFor(networkPort("127.0.0.1", 9100), "KDXZ", "FLASH", kIpv4));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QLineEdit *port = dialog.networkPage()->fields().port();
    port->setFocus();
    QTest::keyClick(port, Qt::Key_Escape);
    QTest::keyClick(dialog.languages(), Qt::Key_Escape);
    // Handles queued events so that any close caused by Esc would happen before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.result().accepted);
    // Esc must start no port test and make no call on the host.
    EXPECT_TRUE(fake_.testedPorts.empty());
    EXPECT_TRUE(host_.calls.empty());
}

// kind picks the port for portOfKind, comType chooses the dialog's family, and widget finds the
// control that gets the focus.
struct EnterCase {
    const char *control;
    int32_t kind;
    int comType;
    std::function<QWidget *(LinkSettingsDialog &)> widget;
};

// Makes gtest show the control's name for each instance.
void PrintTo(const EnterCase &c, std::ostream *out) { *out << c.control; }

class DialogEnterKey : public DialogKeyboardTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(DialogEnterKey, OnAnyControlOfAPageIsOk) {
    const EnterCase &c = GetParam();
    // Gives the installed-printer list one entry and the USB list one device, in the same
    // '@'-ended form that enumeration uses.
    fake_.installed = {{"label_one", "MXR-KDXZ Test"}};
    fake_.usbClassReply = "Acme Label 300@";
    LinkDialogInputs inputs = inputsFor(portOfKind(c.kind));
    inputs.comType = c.comType;
    LinkSettingsDialog &dialog = open(inputs);
    QWidget *control = c.widget(dialog);
    control->setFocus();
    // If the control refused the focus, the key would go elsewhere and the rest would test
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_Return);
    // Enter runs exactly one port test, then the dialog closes as accepted.
    EXPECT_EQ(fake_.testedPorts.size(), 1u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.result().accepted);
}

// The installed-printer cases use comType 2; all others use 1.
INSTANTIATE_TEST_SUITE_P(
    Controls, DialogEnterKey,
    ::testing::Values(
        EnterCase{"serial port name", kSerialPort, 1,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.serialPage()->name(); }},
        EnterCase{"serial speed", kSerialPort, 1,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.serialPage()->speed(); }},
        EnterCase{"parallel port name", kParallelPort, 1,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.parallelPage()->name(); }},
        EnterCase{"USB device", kUsbClassPrinter, 1,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.usbPage()->devices(); }},
        EnterCase{"IPv4 choice", kNetworkPrinter, 1,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.networkPage()->fields().ipv4(); }},
        EnterCase{"installed printer", kSpoolerPrinter, 2,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.installedPage()->printers(); }},
        EnterCase{"network printer box", kSpoolerPrinter, 2,
                  [](LinkSettingsDialog &d) -> QWidget * { return d.installedPage()->networkPrinter(); }}));

// listBefore is the list just before the page, and first and last are the page's first and last
// controls that take the focus.
struct TabCase {
    const char *page;
    int32_t kind;
    int comType;
    std::function<QWidget *(LinkSettingsDialog &)> listBefore, first, last;
};

void PrintTo(const TabCase &c, std::ostream *out) { *out << c.page; }

class DialogTabOrder : public DialogKeyboardTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(DialogTabOrder, RunsFromTheListsThroughTheVisiblePageToOk) {
    const TabCase &c = GetParam();
    fake_.installed = {{"label_one", "MXR-KDXZ Test"}};
    LinkDialogInputs inputs = inputsFor(portOfKind(c.kind));
    inputs.comType = c.comType;
    LinkSettingsDialog &dialog = open(inputs);

    QWidget *list = c.listBefore(dialog);
    list->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Tab);
    // Tab from the list must land on the page's first control, not on another page's.
    EXPECT_EQ(QApplication::focusWidget(), c.first(dialog)) << "Tab after the lists enters the page";

    QWidget *last = c.last(dialog);
    last->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Tab);
    // Tab from the last control must skip the hidden pages and reach OK.
    EXPECT_EQ(QApplication::focusWidget(), dialog.okButton()) << "Tab after the page's last control";
}

// The parallel page has a single control, so its first and last are the same.
INSTANTIATE_TEST_SUITE_P(
    Pages, DialogTabOrder,
    ::testing::Values(
        TabCase{"serial", kSerialPort, 1, [](LinkSettingsDialog &d) -> QWidget * { return d.families(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.serialPage()->name(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.serialPage()->flow(); }},
        TabCase{"parallel", kParallelPort, 1, [](LinkSettingsDialog &d) -> QWidget * { return d.families(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.parallelPage()->name(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.parallelPage()->name(); }},
        TabCase{"network", kNetworkPrinter, 1, [](LinkSettingsDialog &d) -> QWidget * { return d.families(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.networkPage()->fields().ipv4(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.networkPage()->fields().port(); }},
        // Family 2 has no family list: Tab on the memory list enters the page. With the
        // network-printer box clear, the box is the page's last control that takes the focus.
        TabCase{"installed printers", kSpoolerPrinter, 2,
                [](LinkSettingsDialog &d) -> QWidget * { return d.memories(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.installedPage()->printers(); },
                [](LinkSettingsDialog &d) -> QWidget * { return d.installedPage()->networkPrinter(); }}));

}  // namespace
