// The serial port page: port name and line settings of the dialog's copy.
#pragma once

#include <string>
#include <vector>

#include "link/dialogs/link_dialog_context.h"
#include "link/dialogs/list_control.h"

namespace printer_link {

// The port list shows each name with the device it opens ("COM1 — /dev/ttyS0") and the USB
// serial adapters that are plugged in; the name alone is what the copy stores.
class SerialPageModel {
public:
    SerialPageModel(LinkDialogCopy &copy, const LinkDevices &devices);

    // COM1 to COM7.
    static constexpr int kNumberedPorts = 7;

    // The parity and flow-control names the language file gives, one per code in code order;
    // empty keeps the built-in names.
    void setParityNames(std::vector<std::string> names);
    void setFlowNames(std::vector<std::string> names);

    // Makes the copy a serial port and shows its settings, with the ports present now.
    void fill();

    // Choosing or typing a port name.
    void chooseName(int position);
    void typeName(const std::string &text);
    void chooseSpeed(int position);
    void chooseDataBits(int position);
    void chooseStopBits(int position);
    void chooseParity(int position);
    void chooseFlow(int position);

    const ListControl &name() const { return name_; }
    const ListControl &speed() const { return speed_; }
    const ListControl &dataBits() const { return dataBits_; }
    const ListControl &stopBits() const { return stopBits_; }
    const ListControl &parity() const { return parity_; }
    const ListControl &flow() const { return flow_; }

    // The longest port name the record holds.
    static constexpr int kNameLength = 19;

private:
    void fillNames();

    LinkDialogCopy &copy_;
    const LinkDevices &devices_;
    std::vector<std::string> portNames_;  // the name each entry of name_ stores
    ListControl name_, speed_, dataBits_, stopBits_, parity_, flow_;
};

}  // namespace printer_link
