// The monitor's port dialog ("Select Printer"): the command language as five option buttons,
// the port family and the port, edited on the serial, parallel, USB and network pages in the
// dialog's own copy. There is no port test: OK hands the copy back, except that a network
// printer without an address or a USB page without a device closes the dialog as cancelled.
#pragma once

#include <string>
#include <vector>

#include "link/dialogs/address_list_page_model.h"
#include "link/dialogs/link_dialog_context.h"
#include "link/dialogs/link_settings_model.h"
#include "link/dialogs/list_control.h"
#include "link/dialogs/parallel_page_model.h"
#include "link/dialogs/serial_page_model.h"
#include "link/dialogs/usb_page_model.h"

namespace printer_link {

// Which port families the dialog offers: all four, the local ones (a local port stays local),
// or the network alone (shown as the list's single entry).
enum class SelectPrinterMode { AllKinds = 0, LocalOnly = 1, NetworkOnly = 2 };

// A command language as the monitor numbers it.
struct MonitorLanguage {
    std::string name;     // "KDXZ"
    int instructionType;  // 0 KDXA, 1 KDXE, 2 KDXZ, 3 KDXT, 4 KDXC
};

struct SelectPrinterInputs {
    std::vector<MonitorLanguage> languages;  // in the order of their buttons
    tagPORTINFO port{};
    int instructionType = 2;
    SelectPrinterMode mode = SelectPrinterMode::AllKinds;
};

struct SelectPrinterResult {
    bool accepted = false;
    tagPORTINFO port{};
    int instructionType = 2;
};

class SelectPrinterModel {
public:
    SelectPrinterModel(const SelectPrinterInputs &inputs, LinkDialogOwner &owner,
                       LinkDevices devices = LinkDevices::library());
    SelectPrinterModel(const SelectPrinterModel &) = delete;
    SelectPrinterModel &operator=(const SelectPrinterModel &) = delete;

    // The port families' names as the language file put them into the list for this mode: all
    // four (serial, parallel, USB, network), or just the entries the mode shows. Other counts
    // keep the built-in names.
    void setFamilyNames(const std::vector<std::string> &names);

    // Shows the first page: the network page for a network printer or in NetworkOnly mode,
    // the USB page for a USB port, the parallel page for a parallel port, else the serial page.
    void open();

    SelectPrinterMode mode() const { return mode_; }
    const std::vector<MonitorLanguage> &languages() const { return languages_; }
    int instructionType() const { return instructionType_; }
    void chooseLanguage(int instructionType);

    // A position of the port-family list as it is shown.
    void chooseFamily(int position);
    LinkPage visiblePage() const { return visible_; }
    const ListControl &families() const { return families_; }

    // OK: true when the choice is confirmed (result() then carries it), false when the dialog
    // closes as cancelled.
    bool ok();
    const SelectPrinterResult &result() const { return result_; }

    const LinkDialogCopy &copy() const { return copy_; }
    const LinkDevices &devices() const { return devices_; }
    SerialPageModel &serial() { return serial_; }
    ParallelPageModel &parallel() { return parallel_; }
    UsbPageModel &usb() { return usb_; }
    AddressListPageModel &network() { return network_; }

private:
    void showPage(LinkPage page);
    void showFamilies();

    LinkDevices devices_;
    LinkDialogCopy copy_;
    SelectPrinterMode mode_;
    std::vector<MonitorLanguage> languages_;
    int instructionType_;
    std::vector<LinkPage> roles_;  // the page of each entry of the family list
    std::vector<std::string> names_{"COM", "LPT", "USB", "NET"};  // serial, parallel, USB, network
    ListControl families_;
    LinkPage visible_ = LinkPage::None;
    SerialPageModel serial_;
    ParallelPageModel parallel_;
    UsbPageModel usb_;
    AddressListPageModel network_;
    SelectPrinterResult result_;
};

}  // namespace printer_link
