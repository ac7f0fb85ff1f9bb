/*
 * Edits the serial settings of the dialog's shared copy through six list controls. fillNames()
 * builds the port list from the device library, or COM1 to COM7 when the library gives nothing. It
 * keeps portNames_ parallel to the entries so that a position maps to the name that is stored.
 * fill() makes the copy serial and selects the entries that match its fields. Each choose or type
 * call updates a selection and writes the matching field back to the copy.
 */
#include "link/dialogs/serial_page_model.h"

#include "link/dialogs/field_text.h"

#include <algorithm>

namespace printer_link {
namespace {

// Returns the found position, or the fallback when find() reported a miss with a negative value.
int orDefault(int position, int fallback) { return position >= 0 ? position : fallback; }

}  // namespace

SerialPageModel::SerialPageModel(LinkDialogCopy &copy, const LinkDevices &devices) : copy_(copy), devices_(devices) {
    fillNames();
    // Position 4 is "38400", the same speed fill() falls back to. The stop-bit, parity and flow
    // lists are in code order, so each default code is also its position.
    speed_.fill({"2400", "4800", "9600", "19200", "38400", "56000", "57600", "115200"}, 4);
    dataBits_.fill({"7", "8"}, 1);
    stopBits_.fill({"1", "1.5", "2"}, kOneStopBit);
    parity_.fill({"None", "Odd", "Even", "Mark", "Space"}, kNoParity);
    flow_.fill({"DTR/DSR", "RTS/CTS", "XON/XOFF", "None"}, kRtsCtsFlow);
}

void SerialPageModel::setParityNames(std::vector<std::string> names) {
    // An empty list is ignored, so the built-in names stay.
    if (!names.empty()) parity_.fill(std::move(names), 0);
}

void SerialPageModel::setFlowNames(std::vector<std::string> names) {
    if (!names.empty()) flow_.fill(std::move(names), kRtsCtsFlow);
}

void SerialPageModel::fillNames() {
    std::vector<communication::SerialPortName> ports;
    try {
        if (devices_.serialPorts) ports = devices_.serialPorts();
    } catch (const std::exception &) {
        ports.clear();  // a device tree that cannot be read still leaves the numbered ports
    }
    // An empty result falls back to COM1..COM7. That covers a missing library function, an
    // exception and a machine with no ports.
    if (ports.empty())
        for (int number = 1; number <= kNumberedPorts; ++number) ports.push_back({"COM" + std::to_string(number), ""});
    std::vector<std::string> entries;
    portNames_.clear();
    for (const communication::SerialPortName &port : ports) {
        portNames_.push_back(port.name);
        // A device that is empty or equal to its name adds nothing. For example, {"COM1",
        // "/dev/ttyS0"} shows "COM1 — /dev/ttyS0", while {"COM1", ""} shows just "COM1".
        entries.push_back(port.device.empty() || port.device == port.name ? port.name
                                                                          : port.name + " \u2014 " + port.device);
    }
    name_.fill(std::move(entries), 0);
}

void SerialPageModel::fill() {
    tagPORTINFO &port = copy_.port;
    port.PortType = kSerialPort;
    // The list is rebuilt on every fill, so adapters plugged in since construction appear.
    fillNames();
    name_.text = FieldString(port.COMPortName);
    const auto found = std::find(portNames_.begin(), portNames_.end(), name_.text);
    // A stored name that is not in the list keeps its text with no selection, so a typed device
    // path survives.
    name_.selected = found == portNames_.end() ? -1 : int(found - portNames_.begin());
    // For example, a BaudRate of 14400 is not listed, so 38400 is selected. The copy's BaudRate is
    // left as it was until a speed is chosen.
    speed_.select(orDefault(speed_.find(std::to_string(port.BaudRate)), speed_.find("38400")));
    dataBits_.select(orDefault(dataBits_.find(std::to_string(port.DataSize)), dataBits_.find("8")));
    // A code without an entry shows no selection and stays as it is until one is chosen.
    stopBits_.select(port.StopBits);
    parity_.select(port.ParityBits);
    flow_.select(port.FlowControl);
}

void SerialPageModel::chooseName(int position) {
    if (!name_.has(position)) return;
    name_.select(position);
    // The edit field shows the name that is stored, not the device beside it.
    name_.text = portNames_[size_t(position)];
    StoreFieldString(copy_.port.COMPortName, name_.text);
}

void SerialPageModel::typeName(const std::string &text) {
    name_.text = text;
    const auto found = std::find(portNames_.begin(), portNames_.end(), text);
    // An exact stored name wins. Otherwise the text is matched against the shown entries, so
    // typing "COM1 — /dev/ttyS0" selects COM1 and stores only "COM1".
    name_.selected = found == portNames_.end() ? name_.find(text) : int(found - portNames_.begin());
    if (name_.selected >= 0) name_.text = portNames_[size_t(name_.selected)];
    StoreFieldString(copy_.port.COMPortName, name_.text);
}

void SerialPageModel::chooseSpeed(int position) {
    if (!speed_.has(position)) return;
    speed_.select(position);
    // The entry text is the number itself, so choosing "115200" stores 115200.
    copy_.port.BaudRate = DecimalValue(speed_.text);
}

void SerialPageModel::chooseDataBits(int position) {
    if (!dataBits_.has(position)) return;
    dataBits_.select(position);
    copy_.port.DataSize = DecimalValue(dataBits_.text);
}

void SerialPageModel::chooseStopBits(int position) {
    if (!stopBits_.has(position)) return;
    stopBits_.select(position);
    // Stop-bit, parity and flow codes are stored as list positions, which works because those
    // lists are in code order.
    copy_.port.StopBits = position;
}

void SerialPageModel::chooseParity(int position) {
    if (!parity_.has(position)) return;
    parity_.select(position);
    copy_.port.ParityBits = position;
}

void SerialPageModel::chooseFlow(int position) {
    if (!flow_.has(position)) return;
    flow_.select(position);
    copy_.port.FlowControl = position;
}

}  // namespace printer_link
