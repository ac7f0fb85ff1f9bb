// The language file's texts reach the link dialogs through their host: captions, labels and
// the list entries that the rules then use, each page with its own section.
#include <gtest/gtest.h>

#include <QLabel>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/link_settings_dialog.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"

namespace {

using namespace link_dialog_tests;
namespace numbers = printer_link::dialog_numbers;

// A missing label gives a placeholder with its number, so the failure shows which label was not
// found.
std::string labelText(QWidget *page, int number) {
    auto *label = qtcommon::ControlOf<QLabel>(page, number);
    return label ? label->text().toStdString() : "<no label " + std::to_string(number) + ">";
}

// A language file in Simplified Chinese for the link dialogs. The serial page and the network
// page both number their port label 1012.
RecordingHost chineseHost() {
    // Each section holds a caption, labels by number and list entries by number. An empty caption
    // or map gives nothing for that part.
    RecordingHost host;
    host.sections[numbers::link_dialog::kDialog] = {
        QStringLiteral("通讯设置"),
        {{numbers::link_dialog::kLanguageLabel, QStringLiteral("指令语言")},
         {LinkSettingsDialog::kOkButton, QStringLiteral("确定")},
         {LinkSettingsDialog::kCancelButton, QStringLiteral("取消")}},
        {{numbers::link_dialog::kLanguageList, {"KDXT", "KDXZ", "KDXA", "KDXC", "KDXE"}},
         {numbers::link_dialog::kFamilyList,
          {QStringLiteral("串口"), QStringLiteral("并口"), QStringLiteral("USB"), QStringLiteral("网络")}}}};
    host.sections[numbers::serial_page::kDialog] = {
        {},
        {{numbers::serial_page::kNameLabel, QStringLiteral("端口")}},
        {{numbers::serial_page::kParity,
          {QStringLiteral("无校验"), QStringLiteral("奇校验"), QStringLiteral("偶校验"), QStringLiteral("MARK校验"),
           QStringLiteral("SPACE校验")}},
         {numbers::serial_page::kFlow,
          {QStringLiteral("DTR_DSR"), QStringLiteral("RTS_CTS"), QStringLiteral("XON_XOFF"), QStringLiteral("无握手")}}}};
    host.sections[numbers::network_page::kDialog] = {
        {}, {{numbers::network_page::kPortLabel, QStringLiteral("端口号")}}, {}};
    host.sections[numbers::installed_page::kDialog] = {
        {}, {{numbers::installed_page::kNetworkPrinter, QStringLiteral("网络打印机")}}, {}};
    return host;
}

TEST(LinkDialogTexts, TheDialogAndEachPageTakeTheirOwnSection) {
    RecordingHost host = chineseHost();
    FakeDevices fake;
    // Mark parity and no flow control are fourth in the Chinese lists, so the checks below show
    // selection by value.
    tagPORTINFO port = portOfKind(kSerialPort);
    port.ParityBits = kMarkParity;
    port.FlowControl = kNoFlow;
    // The serial port opens the serial page with RAM chosen.
    LinkSettingsDialog dialog(inputsFor(port, "KDXZ", "RAM"), host, fake.devices());

    // The parallel and USB pages take no texts.
    EXPECT_EQ(host.appliedDialogs, (std::vector<int>{numbers::link_dialog::kDialog, numbers::serial_page::kDialog,
                                                     numbers::network_page::kDialog}));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "通讯设置");
    EXPECT_EQ(labelText(&dialog, numbers::link_dialog::kLanguageLabel), "指令语言");
    EXPECT_EQ(dialog.okButton()->text().toStdString(), "确定");
    EXPECT_EQ(dialog.cancelButton()->text().toStdString(), "取消");
    EXPECT_EQ(labelText(dialog.serialPage(), numbers::serial_page::kNameLabel), "端口");
    EXPECT_EQ(labelText(dialog.networkPage(), numbers::network_page::kPortLabel), "端口号");

    // The lists are the language file's, and the rules select in them.
    EXPECT_EQ(entriesOf(dialog.languages()), (std::vector<std::string>{"KDXT", "KDXZ", "KDXA", "KDXC", "KDXE"}));
    EXPECT_EQ(textOf(dialog.languages()), "KDXZ");
    EXPECT_EQ(textOf(dialog.memories()), "RAM");
    // The serial port selects the first family entry.
    EXPECT_EQ(textOf(dialog.families()), "串口");
    EXPECT_EQ(textOf(dialog.serialPage()->parity()), "MARK校验");
    EXPECT_EQ(textOf(dialog.serialPage()->flow()), "无握手");
    // Stop bits get no list from the language file, so the page keeps its own.
    EXPECT_EQ(textOf(dialog.serialPage()->stopBits()), "1") << "the page's own lists stay";

    dialog.show();
    pick(dialog.serialPage()->parity(), 1);
    pick(dialog.serialPage()->flow(), 2);
    // Picking index 1 of parity and index 2 of flow sets odd parity and XON/XOFF, so the model
    // maps entries by position, not by text.
    EXPECT_EQ(dialog.model().copy().port.ParityBits, kOddParity);
    EXPECT_EQ(dialog.model().copy().port.FlowControl, kXonXoffFlow);
    // Index 3 of the family list, the network family, shows the network page.
    pick(dialog.families(), 3);
    EXPECT_EQ(dialog.visiblePage(), dialog.networkPage());
}

TEST(LinkDialogTexts, AnUnlistedLanguageBecomesTheLanguageFilesFirst) {
    RecordingHost host = chineseHost();
    FakeDevices fake;
    // KDXQ is not in the language file's list, so both the list and the model take its first
    // entry, KDXT.
    LinkSettingsDialog dialog(inputsFor(portOfKind(kSerialPort), "KDXQ", "RAM"), host, fake.devices());
    EXPECT_EQ(textOf(dialog.languages()), "KDXT");
    EXPECT_EQ(dialog.model().language(), "KDXT");
}

TEST(LinkDialogTexts, FamilyTwoTextsTheDialogAndTheInstalledPrinterPage) {
    RecordingHost host = chineseHost();
    FakeDevices fake;
    LinkDialogInputs inputs = inputsFor(portOfKind(kSpoolerPrinter));
    // With comType 2, only the dialog's own section and the installed-printer page's section are
    // applied.
    inputs.comType = 2;
    LinkSettingsDialog dialog(inputs, host, fake.devices());
    EXPECT_EQ(host.appliedDialogs,
              (std::vector<int>{numbers::link_dialog::kDialog, numbers::installed_page::kDialog}));
    EXPECT_EQ(dialog.installedPage()->networkPrinter()->text().toStdString(), "网络打印机");
}

}  // namespace
