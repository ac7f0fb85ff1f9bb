/*
 * Lists USB devices for the dialog's copy: printer-class devices from the library when any exist,
 * else numbered devices of the vendor interface. fill() edits a local copy of the port and writes
 * it back only after listing succeeds, so a CommunicationException clears the list and leaves
 * copy_ unchanged. mode_ records which list is shown and tells choose() whether to store a name or
 * an index.
 */
#include "link/dialogs/usb_page_model.h"

#include "link/communication/communication_exception.h"
#include "link/dialogs/field_text.h"
#include "link/transactions/transactions.h"

namespace printer_link {
namespace {

// The entry to select: the stored device when the command line named it and it is listed.
int preselected(int wanted, bool startedWithParameters) {
    // Without command-line parameters, or when the stored device is not listed (wanted is -1), the
    // first entry is chosen.
    return startedWithParameters && wanted >= 0 ? wanted : 0;
}

}  // namespace

UsbPageModel::UsbPageModel(LinkDialogCopy &copy, LinkDialogOwner &owner, const LinkDevices &devices)
    : copy_(copy), owner_(owner), linkDevices_(devices) {}

// Device number 0 shows as "VQUSB-1".
std::string UsbPageModel::vendorDeviceName(int number) { return "VQUSB-" + std::to_string(number + 1); }

void UsbPageModel::fill() {
    devices_.clear();
    tagPORTINFO port = copy_.port;
    try {
        const std::string names = linkDevices_.usbClassPrinters();
        std::vector<std::string> classPrinters = SplitAddresses(names.data(), names.size());
        if (!classPrinters.empty()) {
            devices_.fill(std::move(classPrinters));
            const int wanted = devices_.find(FieldString(port.USBClassName));
            devices_.select(preselected(wanted, copy_.startedWithParameters));
            StoreFieldString(port.USBClassName, devices_.text);
            port.PortType = kUsbClassPrinter;
            mode_ = Mode::ClassPrinters;
        } else {
            port.PortType = kVendorUsbDevice;
            const int count = linkDevices_.vendorUsbDevices();
            std::vector<std::string> names;
            for (int number = 0; number < count; ++number) names.push_back(vendorDeviceName(number));
            devices_.fill(std::move(names));
            if (count > 0) {
                // The stored number counts from 0 on the command line as in this list.
                const int wanted = devices_.find(vendorDeviceName(port.USBAPIIndex));
                devices_.select(preselected(wanted, copy_.startedWithParameters));
                // Storing the selection rather than the old number puts a listed index in the
                // copy, for example 0 when the stored device was not found.
                port.USBAPIIndex = devices_.selected;
                mode_ = Mode::VendorDevices;
            }
        }
        // When neither kind of device is listed, the copy is marked as a class printer.
        if (mode_ == Mode::NothingFound) port.PortType = kUsbClassPrinter;
        copy_.port = port;
    } catch (const CommunicationException &) {
        devices_.clear();
        owner_.showText(kFailureText);
    }
}

void UsbPageModel::choose(int position) {
    if (!devices_.has(position)) return;
    devices_.select(position);
    if (mode_ == Mode::ClassPrinters) StoreFieldString(copy_.port.USBClassName, devices_.text);
    else if (mode_ == Mode::VendorDevices) copy_.port.USBAPIIndex = position;
}

}  // namespace printer_link
