// The monitor's port dialog as a user meets it, offscreen: its language buttons, its family
// list in each mode, its network page with the search, and OK.
#include <QRadioButton>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/select_printer_dialog.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"

namespace link_dialog_tests {
namespace {

namespace numbers = dialog_numbers::select_printer;

// Pairs of button text and language number, listed out of number order so that the tests can tell
// list order from number order.
const std::vector<MonitorLanguage> kLanguages{{"KDXZ", 2}, {"KDXE", 1}, {"KDXT", 3}, {"KDXA", 0}, {"KDXC", 4}};

// A host whose language file names the families, and which records the list mode it is given.
class ModeHost : public RecordingHost {
public:
    // Every list mode the dialog passed, one entry per call, so a test can check that it was asked
    // once and with which mode.
    std::vector<int> modes;
    // Records the mode and applies the plain texts first; only for the port dialog does it then
    // replace the family list.
    void applyTextsInMode(QWidget *dialog, int dialogNumber, int listMode) override {
        modes.push_back(listMode);
        RecordingHost::applyTexts(dialog, dialogNumber);
        if (dialogNumber != numbers::kDialog) return;
        // The language file's list, cut by the mode as the monitor's host cuts it.
        QStringList families{"Serial", "Parallel", "USB", "Network"};
        // Mode 1 keeps the first three names and mode 2 the fourth alone, e.g. mode 2 leaves just
        // Network; any other mode keeps all four.
        if (listMode == 1) families = families.mid(0, 3);
        if (listMode == 2) families = families.mid(3);
        auto *combo = qtcommon::ControlOf<QComboBox>(dialog, numbers::kFamilyList);
        // Clearing first makes the language file's list replace the entries the dialog had put in,
        // rather than add to them.
        combo->clear();
        combo->addItems(families);
    }
};

TEST(SelectPrinterDialog, ShowsTheLanguageButtonsInTheirOrderWithTheirNumbers) {
    ModeHost host;
    FakeDevices fake;
    SelectPrinterDialog dialog({kLanguages, portOfKind(kSerialPort), 3, SelectPrinterMode::AllKinds}, host, fake.devices());
    // Buttons are read in the order findChildren returns them, which must match kLanguages; each
    // button's number is 1014 plus its language number, e.g. KDXZ with 2 gets 1016.
    std::vector<std::pair<QString, int>> buttons;
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
        buttons.emplace_back(button->text(), qtcommon::ControlNumber(button));
    EXPECT_EQ(buttons, (std::vector<std::pair<QString, int>>{{"KDXZ", 1016}, {"KDXE", 1015}, {"KDXT", 1017}, {"KDXA", 1014}, {"KDXC", 1018}}));
    // languageButton is looked up by language number: the inputs chose 3, and clicking button 0
    // below sets instruction type 0.
    EXPECT_TRUE(dialog.languageButton(3)->isChecked());
    EXPECT_EQ(dialog.windowTitle(), "Select Printer");
    EXPECT_EQ(qtcommon::ControlNumber(dialog.usbPage()->devices()), numbers::kUsbDevices);
    QTest::mouseClick(dialog.languageButton(0), Qt::LeftButton);
    EXPECT_EQ(dialog.model().instructionType(), 0);
}

TEST(SelectPrinterDialog, TheFamilyListFollowsTheModeAndChoosesThePage) {
    struct Case {
        SelectPrinterMode mode;
        std::vector<std::string> families;
    };
    for (const Case &c : {Case{SelectPrinterMode::AllKinds, {"Serial", "Parallel", "USB", "Network"}},
                          Case{SelectPrinterMode::LocalOnly, {"Serial", "Parallel", "USB"}},
                          Case{SelectPrinterMode::NetworkOnly, {"Network"}}}) {
        ModeHost host;
        FakeDevices fake;
        SelectPrinterDialog dialog({kLanguages, portOfKind(kSerialPort), 2, c.mode}, host, fake.devices());
        // The mode reaches the host as its int value, and only once while the dialog is built.
        EXPECT_EQ(host.modes, std::vector<int>{int(c.mode)});
        EXPECT_EQ(entriesOf(dialog.families()), c.families);
        // Only NetworkOnly opens on the network page; the other modes start on the serial page
        // because the port is serial.
        EXPECT_EQ(dialog.visiblePage(), c.mode == SelectPrinterMode::NetworkOnly ? static_cast<QWidget *>(dialog.networkPage())
                                                                                 : static_cast<QWidget *>(dialog.serialPage()));
    }
    ModeHost host;
    FakeDevices fake;
    SelectPrinterDialog dialog({kLanguages, portOfKind(kSerialPort), 2, SelectPrinterMode::AllKinds}, host, fake.devices());
    // Picking index 1 in the full list, Parallel, must switch the visible page to the parallel
    // one.
    dialog.show();
    pick(dialog.families(), 1);
    EXPECT_EQ(dialog.visiblePage(), dialog.parallelPage());
}

TEST(SelectPrinterDialog, ANetworkPrinterTypedAndConfirmed) {
    ModeHost host;
    FakeDevices fake;
    SelectPrinterDialog dialog({kLanguages, portOfKind(kSerialPort), 2, SelectPrinterMode::AllKinds}, host, fake.devices());
    dialog.show();
    pick(dialog.families(), 3);
    ASSERT_EQ(dialog.visiblePage(), dialog.networkPage());
    // The address list is an editable combo box, so the address is typed into its line edit.
    retype(dialog.networkPage()->addresses()->lineEdit(), "127.0.0.1");
    retype(dialog.networkPage()->port(), "6101");
    // Button 1 is KDXE, language number 1, which must come back as the result's instruction type.
    QTest::mouseClick(dialog.languageButton(1), Qt::LeftButton);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    const SelectPrinterResult result = dialog.result();
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.port.PortType, kNetworkPrinter);
    EXPECT_EQ(fieldOf(result.port.NetAddress), "127.0.0.1");
    EXPECT_EQ(result.port.NetPort, 6101);
    EXPECT_EQ(result.instructionType, 1);
}

TEST(SelectPrinterDialog, OkWithoutAnAddressClosesAsCancelled) {
    ModeHost host;
    FakeDevices fake;
    SelectPrinterDialog dialog({kLanguages, networkPort("", 9100), 2, SelectPrinterMode::NetworkOnly}, host, fake.devices());
    dialog.show();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // QDialog::result is named in full because the dialog's own result() returns its
    // SelectPrinterResult instead.
    EXPECT_EQ(dialog.QDialog::result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.result().accepted);
}

TEST(SelectPrinterDialog, TheSearchFillsTheOneListFromBothIpVersions) {
    ModeHost host;
    FakeDevices fake;
    std::vector<int> asked;
    LinkDevices devices = fake.devices();
    // Replaces the search with one that records each IP version it is asked for and at once finds
    // one address per version.
    devices.searchNetwork = [&asked](const tagPORTINFO &, int ipVersion, SearchStatus &status) {
        asked.push_back(ipVersion);
        status.NetFound = 1;
        status.Done = 1;
        return std::vector<std::string>{ipVersion == kIpv4 ? "127.0.0.9" : "::1"};
    };
    SelectPrinterDialog dialog({kLanguages, networkPort("", 9100), 2, SelectPrinterMode::NetworkOnly}, host, devices,
                               nullptr, kQuickSearch);
    dialog.show();
    QTest::mouseClick(dialog.networkPage()->searchButton(), Qt::LeftButton);
    // One click must ask IPv4 then IPv6, merge both answers into the one list, re-enable the
    // controls and show no message.
    EXPECT_EQ(asked, (std::vector<int>{kIpv4, kIpv6}));
    EXPECT_EQ(entriesOf(dialog.networkPage()->addresses()), (std::vector<std::string>{"127.0.0.9", "::1"}));
    EXPECT_TRUE(dialog.networkPage()->searchButton()->isEnabled());
    EXPECT_TRUE(dialog.networkPage()->addresses()->isEnabled());
    EXPECT_TRUE(host.messages.empty());
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    // OK stores the first address found, the IPv4 one.
    EXPECT_EQ(fieldOf(dialog.result().port.NetAddress), "127.0.0.9");
}

}  // namespace
}  // namespace link_dialog_tests
