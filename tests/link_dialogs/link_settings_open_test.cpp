// Opening the link settings dialog: the command language and memory it selects, the first
// page by the port kind, and the page changes of the port-family list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/dialogs/link_settings_model.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"

namespace {

using namespace link_dialog_tests;

// Tests what the link settings model shows right after open(): the stored language if it matches a
// list entry exactly, the memory list that language allows, and whether the stored memory is kept.
// It also checks the first page chosen from the port kind, and how chooseFamily, chooseLanguage
// and chooseMemory then change the page, the copy's port kind and the memory. Each test builds the
// model from inputsFor with FakeDevices and calls open() before reading any list state (entries,
// selected, text). kFlashAndRam and kFlashOnly are the two memory lists these languages give, in
// list order.
const std::vector<std::string> kFlashAndRam{"FLASH", "RAM"};
const std::vector<std::string> kFlashOnly{"FLASH"};

// One row holds the stored language and memory given to the dialog, then the language, memory list
// and memory expected after open().
struct LanguageCase {
    std::string stored, storedMemory;
    std::string language;  // selected and current after opening
    std::vector<std::string> memories;
    std::string memory;
};

void PrintTo(const LanguageCase &c, std::ostream *out) {
    *out << (c.stored.empty() ? "no language" : c.stored) << " " << c.storedMemory;
}

class OpeningLanguage : public ::testing::TestWithParam<LanguageCase> {};

// Both the model's value and the visible list text are checked, for the language and for the
// memory alike.
TEST_P(OpeningLanguage, SelectsTheStoredLanguageOnlyWhenListedExactly) {
    const LanguageCase &c = GetParam();
    RecordingOwner owner;
    FakeDevices fake;
    LinkSettingsModel model(inputsFor(portOfKind(kSerialPort), c.stored, c.storedMemory), owner, fake.devices());
    model.open();
    EXPECT_EQ(model.language(), c.language);
    EXPECT_EQ(model.languages().text, c.language);
    EXPECT_EQ(model.memories().entries, c.memories);
    EXPECT_EQ(printer_link::MemoryName(model.memory()), c.memory);
    EXPECT_EQ(model.memories().text, c.memory);
}

// "DRAM" is in no memory list, so KDXT takes FLASH, its first entry. Lowercase "kdxt", the prefix
// "KDX", an empty name and "KDXTX" all fall back to KDXZ. Because KDXZ lists RAM, a stored RAM
// survives that fallback, and a stored FLASH does too.
INSTANTIATE_TEST_SUITE_P(
    Languages, OpeningLanguage,
    ::testing::Values(LanguageCase{"KDXZ", "RAM", "KDXZ", kFlashAndRam, "RAM"},
                      LanguageCase{"KDXT", "FLASH", "KDXT", kFlashAndRam, "FLASH"},
                      LanguageCase{"KDXA", "RAM", "KDXA", kFlashAndRam, "RAM"},
                      LanguageCase{"KDXC", "FLASH", "KDXC", kFlashOnly, "FLASH"},
                      // A printer without RAM: the stored RAM gives way to the first entry.
                      LanguageCase{"KDXE", "RAM", "KDXE", kFlashOnly, "FLASH"},
                      LanguageCase{"KDXT", "DRAM", "KDXT", kFlashAndRam, "FLASH"},
                      // The list's search finds "KDXZ" for these, but it is not the name.
                      LanguageCase{"KDX", "RAM", "KDXZ", kFlashAndRam, "RAM"},
                      LanguageCase{"kdxt", "RAM", "KDXZ", kFlashAndRam, "RAM"},
                      LanguageCase{"", "FLASH", "KDXZ", kFlashAndRam, "FLASH"},
                      LanguageCase{"KDXTX", "RAM", "KDXZ", kFlashAndRam, "RAM"}));

// Names set with setLanguageNames before open() make an unlisted stored language fall to row 0,
// here KDXC. KDXC lists only FLASH, so the stored RAM becomes FLASH.
TEST(OpeningLanguageFile, AnUnlistedLanguageBecomesTheFirstEntryOfTheLanguageFile) {
    RecordingOwner owner;
    FakeDevices fake;
    LinkSettingsModel model(inputsFor(portOfKind(kSerialPort), "KDXQ", "RAM"), owner, fake.devices());
    model.setLanguageNames({"KDXC", "KDXZ", "KDXT", "KDXA", "KDXE"});
    model.open();
    EXPECT_EQ(model.language(), "KDXC");
    EXPECT_EQ(model.languages().selected, 0);
    EXPECT_EQ(model.memories().entries, kFlashOnly);
    EXPECT_EQ(printer_link::MemoryName(model.memory()), "FLASH");
}

// A language change always selects the first memory entry. Going from KDXC to KDXT gives FLASH,
// not RAM, and chooseMemory(1) is then needed to reach RAM, the second entry of kFlashAndRam.
TEST(ChoosingLanguage, RefillsTheMemoryListAndSelectsItsFirstEntry) {
    RecordingOwner owner;
    FakeDevices fake;
    LinkSettingsModel model(inputsFor(portOfKind(kSerialPort), "KDXZ", "RAM"), owner, fake.devices());
    model.open();

    model.chooseLanguage(model.languages().find("KDXC"));
    EXPECT_EQ(model.language(), "KDXC");
    EXPECT_EQ(model.memories().entries, kFlashOnly);
    EXPECT_EQ(printer_link::MemoryName(model.memory()), "FLASH");

    model.chooseLanguage(model.languages().find("KDXT"));
    EXPECT_EQ(model.memories().entries, kFlashAndRam);
    EXPECT_EQ(model.memories().selected, 0);
    EXPECT_EQ(printer_link::MemoryName(model.memory()), "FLASH");

    model.chooseMemory(1);
    EXPECT_EQ(printer_link::MemoryName(model.memory()), "RAM");
}

// kindAfterFill is the port kind of the model's working copy once the page is filled, which can
// differ from the stored kind.
struct FirstPageCase {
    int32_t kind;
    LinkPage page;
    int32_t kindAfterFill;
};

void PrintTo(const FirstPageCase &c, std::ostream *out) { *out << "kind " << c.kind; }

class OpeningPage : public ::testing::TestWithParam<FirstPageCase> {};

// With the inputs' default communication type the family list is visible, and the selected family
// row equals the page index.
TEST_P(OpeningPage, FamilyOneShowsThePageOfThePortKind) {
    const FirstPageCase &c = GetParam();
    RecordingOwner owner;
    FakeDevices fake;  // no USB devices at all
    LinkSettingsModel model(inputsFor(portOfKind(c.kind)), owner, fake.devices());
    model.open();
    EXPECT_TRUE(model.familyListShown());
    EXPECT_EQ(model.visiblePage(), c.page);
    EXPECT_EQ(model.families().selected, static_cast<int>(c.page));
    EXPECT_EQ(model.copy().port.PortType, c.kindAfterFill);
}

// Both spooler kinds, kind 0 and kind 42 fall to the serial page, and the copy becomes
// kSerialPort. kVendorUsbDevice shows the USB page, but the copy ends up as kUsbClassPrinter.
INSTANTIATE_TEST_SUITE_P(Kinds, OpeningPage,
                         ::testing::Values(FirstPageCase{kSerialPort, LinkPage::Serial, kSerialPort},
                                           FirstPageCase{kParallelPort, LinkPage::Parallel, kParallelPort},
                                           FirstPageCase{kUsbClassPrinter, LinkPage::Usb, kUsbClassPrinter},
                                           // Nothing attached: the USB page falls back to kind 3.
                                           FirstPageCase{kVendorUsbDevice, LinkPage::Usb, kUsbClassPrinter},
                                           FirstPageCase{kNetworkPrinter, LinkPage::Network, kNetworkPrinter},
                                           FirstPageCase{kSpoolerSendOnly, LinkPage::Serial, kSerialPort},
                                           FirstPageCase{kSpoolerPrinter, LinkPage::Serial, kSerialPort},
                                           FirstPageCase{0, LinkPage::Serial, kSerialPort},
                                           FirstPageCase{42, LinkPage::Serial, kSerialPort}));

class OpeningFamilyTwo : public ::testing::TestWithParam<int32_t> {};

// With comType set to 2 the family list is hidden and only the installed-printer page shows,
// whatever the stored kind. Choosing any of the four family positions does not move away from it.
TEST_P(OpeningFamilyTwo, ShowsOnlyTheInstalledPrinterPage) {
    RecordingOwner owner;
    FakeDevices fake;
    fake.installed = {{"label_one", "MXR-KDXZ Test"}};
    LinkDialogInputs inputs = inputsFor(portOfKind(GetParam()));
    inputs.comType = 2;
    LinkSettingsModel model(inputs, owner, fake.devices());
    model.open();
    EXPECT_FALSE(model.familyListShown());
    EXPECT_EQ(model.visiblePage(), LinkPage::InstalledPrinters);
    for (int position = 0; position < 4; ++position) {
        model.chooseFamily(position);
        EXPECT_EQ(model.visiblePage(), LinkPage::InstalledPrinters) << position;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpeningFamilyTwo, ::testing::Values(kSerialPort, kSpoolerPrinter, kNetworkPrinter));

// Starting on serial and visiting each family shows that choosing a page also rewrites the copy's
// PortType, and the USB page again gives kUsbClassPrinter.
TEST(ChoosingFamily, EachPageMakesTheCopyItsKind) {
    RecordingOwner owner;
    FakeDevices fake;
    LinkSettingsModel model(inputsFor(portOfKind(kSerialPort)), owner, fake.devices());
    model.open();
    const std::vector<std::pair<LinkPage, int32_t>> pages{{LinkPage::Parallel, kParallelPort},
                                                          {LinkPage::Network, kNetworkPrinter},
                                                          {LinkPage::Usb, kUsbClassPrinter},
                                                          {LinkPage::Serial, kSerialPort}};
    for (const auto &[page, kind] : pages) {
        model.chooseFamily(static_cast<int>(page));
        EXPECT_EQ(model.visiblePage(), page);
        EXPECT_EQ(model.families().selected, static_cast<int>(page));
        EXPECT_EQ(model.copy().port.PortType, kind);
    }
}

// Opening on the USB page lists USB class printers once. Choosing the page that is already visible
// does not list them again, while leaving the page and coming back does.
TEST(ChoosingFamily, TheVisiblePageIsNotFilledAgain) {
    RecordingOwner owner;
    FakeDevices fake;
    fake.usbClassReply = "Acme Label 300@";
    int enumerations = 0;
    LinkDevices devices = fake.devices();
    // The original function is captured by value as list, so the counting wrapper can call it
    // without calling itself.
    devices.usbClassPrinters = [&, list = devices.usbClassPrinters] {
        ++enumerations;
        return list();
    };
    LinkSettingsModel model(inputsFor(portOfKind(kUsbClassPrinter)), owner, devices);
    model.open();
    EXPECT_EQ(enumerations, 1);
    model.chooseFamily(static_cast<int>(LinkPage::Usb));
    EXPECT_EQ(enumerations, 1);
    model.chooseFamily(static_cast<int>(LinkPage::Serial));
    model.chooseFamily(static_cast<int>(LinkPage::Usb));
    EXPECT_EQ(enumerations, 2);
}

}  // namespace
