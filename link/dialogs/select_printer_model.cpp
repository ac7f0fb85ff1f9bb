/*
 * Runs the port dialog over one copy of the port that all four page models edit directly. The mode
 * fixes roles_, which maps each family-list position to a page. open() picks the first page from
 * the copy's port kind, and chooseFamily() switches pages. Each switch refills the new page and
 * redraws the list. ok() hands back the copy unless the visible network or USB page has nothing
 * chosen.
 */
#include "link/dialogs/select_printer_model.h"

#include <algorithm>

namespace printer_link {

SelectPrinterModel::SelectPrinterModel(const SelectPrinterInputs &inputs, LinkDialogOwner &owner, LinkDevices devices)
    : devices_(std::move(devices)),
      copy_{inputs.port, kNoIpVersion, false},
      mode_(inputs.mode),
      languages_(inputs.languages),
      instructionType_(inputs.instructionType),
      serial_(copy_, devices_),
      parallel_(copy_),
      usb_(copy_, owner, devices_),
      network_(copy_, owner) {
    // roles_ sets the order of the family list. For example, in LocalOnly mode position 2 is the
    // USB page, and NetworkOnly mode leaves a single entry.
    switch (mode_) {
    case SelectPrinterMode::LocalOnly: roles_ = {LinkPage::Serial, LinkPage::Parallel, LinkPage::Usb}; break;
    case SelectPrinterMode::NetworkOnly: roles_ = {LinkPage::Network}; break;
    case SelectPrinterMode::AllKinds:
        roles_ = {LinkPage::Serial, LinkPage::Parallel, LinkPage::Usb, LinkPage::Network};
        break;
    }
    showFamilies();
}

void SelectPrinterModel::setFamilyNames(const std::vector<std::string> &names) {
    // A full set of four replaces every name. A set as long as roles_ is spread by page, so a
    // single name in NetworkOnly mode lands in the network slot and the other built-in names stay.
    if (names.size() == names_.size()) {
        names_ = names;
    } else if (names.size() == roles_.size()) {
        for (std::size_t i = 0; i < roles_.size(); ++i) names_[std::size_t(roles_[i])] = names[i];
    } else {
        return;
    }
    showFamilies();
}

void SelectPrinterModel::showFamilies() {
    std::vector<std::string> entries;
    for (LinkPage role : roles_) entries.push_back(names_[std::size_t(role)]);
    // Before open(), visible_ is None and is not in roles_, so the list shows no selection (-1).
    const auto shown = std::find(roles_.begin(), roles_.end(), visible_);
    families_.fill(std::move(entries), shown == roles_.end() ? -1 : int(shown - roles_.begin()));
}

void SelectPrinterModel::open() {
    LinkPage first = LinkPage::Serial;
    switch (copy_.port.PortType) {
    case kParallelPort: first = LinkPage::Parallel; break;
    case kUsbClassPrinter:
    case kVendorUsbDevice: first = LinkPage::Usb; break;
    case kNetworkPrinter: first = LinkPage::Network; break;
    default: break;
    }
    if (mode_ == SelectPrinterMode::NetworkOnly) first = LinkPage::Network;
    // A port kind whose page the mode hides falls back to the mode's first page. For example, a
    // network port in LocalOnly mode opens the serial page.
    if (std::find(roles_.begin(), roles_.end(), first) == roles_.end()) first = roles_.front();
    showPage(first);
}

void SelectPrinterModel::chooseLanguage(int instructionType) {
    const bool offered = std::any_of(languages_.begin(), languages_.end(), [&](const MonitorLanguage &language) {
        return language.instructionType == instructionType;
    });
    if (offered) instructionType_ = instructionType;
}

void SelectPrinterModel::chooseFamily(int position) {
    if (position >= 0 && position < int(roles_.size())) showPage(roles_[std::size_t(position)]);
}

void SelectPrinterModel::showPage(LinkPage page) {
    // Choosing the page already shown does not refill it, so edits made on that page are kept.
    if (page == visible_) return;
    visible_ = page;
    switch (page) {
    case LinkPage::Serial: serial_.fill(); break;
    case LinkPage::Parallel: parallel_.fill(); break;
    case LinkPage::Usb: usb_.fill(); break;
    case LinkPage::Network: network_.fill(); break;
    default: break;
    }
    showFamilies();
}

bool SelectPrinterModel::ok() {
    // result_ is cleared first, so an OK that is refused leaves accepted false.
    result_ = {};
    if (visible_ == LinkPage::Network) {
        network_.collect();
        if (!network_.hasAddress()) return false;
    }
    if (visible_ == LinkPage::Usb && usb_.devices().selected < 0) return false;
    result_ = {true, copy_.port, instructionType_};
    return true;
}

}  // namespace printer_link
