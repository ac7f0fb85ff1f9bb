// The USB page's widgets over the communication library and a fixture device tree.
#include <gtest/gtest.h>

#include "link/dialogs/qt/link_settings_dialog.h"
#include "tests/link/support/scoped_env.h"
#include "tests/link/support/temp_dir.h"
#include "tests/link/support/usb_fixture.h"
#include "tests/link_dialogs/dialog_inputs.h"
#include "tests/link_dialogs/link_dialog_doubles.h"
#include "tests/link_dialogs/link_dialog_qt_support.h"

namespace {

using namespace link_dialog_tests;
using test_support::ScopedEnv;

// lp1 has no serial, so its name is just maker and model, "Acme Mini". The dialog starts on a
// serial port, and picking family entry 2 switches it to the USB page.
TEST(UsbPageWidget, ChoosingTheUsbFamilyListsTheAttachedPrinters) {
    test_support::UsbFixture fixture({{"lp0", "Acme", "Label 300", "SN123", ""}, {"lp1", "Acme", "Mini", "", ""}});
    ScopedEnv sys("KDX_SYS_ROOT", fixture.sys().string());
    ScopedEnv dev("KDX_DEV_ROOT", fixture.dev().string());
    ScopedEnv vendor("KDX_USB_VENDOR_ID", nullptr);
    RecordingHost host;
    LinkSettingsDialog dialog(inputsFor(portOfKind(kSerialPort)), host);
    dialog.show();
    pick(dialog.families(), 2);

    ASSERT_EQ(dialog.visiblePage(), dialog.usbPage());
    QComboBox *devices = dialog.usbPage()->devices();
    EXPECT_EQ(entriesOf(devices), (std::vector<std::string>{"Acme Label 300 SN123", "Acme Mini"}));
    EXPECT_EQ(devices->currentIndex(), 0);
    EXPECT_EQ(dialog.model().copy().port.PortType, kUsbClassPrinter);

    // Picking an entry in the combo box writes that device's name into the model's copy at once.
    pick(devices, 1);
    EXPECT_EQ(fieldOf(dialog.model().copy().port.USBClassName), "Acme Mini");
    EXPECT_TRUE(host.texts.empty());
}

// The USB page is visible right after construction, without show(). So the enumeration runs, and
// fails, while the dialog is being built.
TEST(UsbPageWidget, ALibraryFailureShowsTheFixedTextOverTheDialog) {
    test_support::TempDir empty;
    ScopedEnv sys("KDX_SYS_ROOT", empty.path().string());
    ScopedEnv vendor("KDX_USB_VENDOR_ID", "not-hex");
    RecordingHost host;
    LinkSettingsDialog dialog(inputsFor(portOfKind(kUsbClassPrinter)), host);
    ASSERT_EQ(dialog.visiblePage(), dialog.usbPage());
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0].toStdString(), "异常啦");
    // The failure text is parented to the dialog itself.
    EXPECT_EQ(host.parents, std::vector<QWidget *>{&dialog});
    EXPECT_EQ(dialog.usbPage()->devices()->count(), 0);
}

}  // namespace
