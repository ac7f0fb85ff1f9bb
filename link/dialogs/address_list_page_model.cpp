/*
 * Backs the monitor's network page by writing every change straight into the dialog's copy. fill
 * forces the copy to a network printer and loads its address and port. search asks the owner to
 * search every IP version and loads the result into the list. The choose, type and port-edit
 * methods store each change in copy_.port at once. portText_ is the port as shown, and storePort
 * converts it into NetPort, so the two agree after each accepted edit. collect runs at OK and
 * replaces a port outside kLowestPort to kHighestPort with the default.
 */
#include "link/dialogs/address_list_page_model.h"

#include <algorithm>

#include "link/dialogs/field_text.h"
#include "link/dialogs/network_address_model.h"
#include "link/message_numbers.h"

namespace printer_link {

AddressListPageModel::AddressListPageModel(LinkDialogCopy &copy, LinkDialogOwner &owner) : copy_(copy), owner_(owner) {}

void AddressListPageModel::fill() {
    copy_.port.PortType = kNetworkPrinter;
    addresses_.text = FieldString(copy_.port.NetAddress);
    addresses_.selected = addresses_.find(addresses_.text);
    addresses_.enabled = !searching_;
    // A NetPort of 0 or below shows the default, and storePort writes that default back into the
    // copy.
    portText_ = copy_.port.NetPort > 0 ? std::to_string(copy_.port.NetPort)
                                       : std::to_string(NetworkAddressModel::kDefaultPort);
    storePort();
}

void AddressListPageModel::search() {
    if (searching_) return;
    // The flag is set before the owner's search runs, so searching() reports true and fill keeps
    // the list disabled meanwhile.
    searching_ = true;
    addresses_.clear();
    addresses_.enabled = false;
    NetworkSearchOutcome outcome = owner_.searchNetwork(copy_.port, kEveryIpVersion);
    searching_ = false;
    addresses_.fill(std::move(outcome.addresses), 0);
    addresses_.enabled = true;
    // The copy takes the address only when the filled list has a selection; an empty result keeps
    // the address the copy already had.
    if (addresses_.selected >= 0) StoreFieldString(copy_.port.NetAddress, addresses_.text);
    if (!outcome.found) owner_.showMessage(messages::kNoNetworkPrinter);
}

void AddressListPageModel::chooseAddress(int position) {
    if (!addresses_.has(position)) return;
    addresses_.select(position);
    StoreFieldString(copy_.port.NetAddress, addresses_.text);
}

void AddressListPageModel::typeAddress(const std::string &text) {
    addresses_.text = text;
    addresses_.selected = addresses_.find(text);
    StoreFieldString(copy_.port.NetAddress, text);
}

bool AddressListPageModel::setPortText(const std::string &text) {
    if (!NetworkAddressModel::acceptsPortText(text)) return false;
    portText_ = text;
    storePort();
    return true;
}

void AddressListPageModel::storePort() {
    int value = 0;
    // This relies on portText_ holding digits only, as acceptsPortText and std::to_string ensure.
    // "8080" builds 8, 80, 808, 8080; empty text gives 0.
    for (char c : portText_) value = value * 10 + (c - '0');
    copy_.port.NetPort = value;
}

void AddressListPageModel::collect() {
    // For example, a stored port of 80 or 0 is replaced by kDefaultPort when OK is pressed.
    if (copy_.port.NetPort < NetworkAddressModel::kLowestPort || copy_.port.NetPort > NetworkAddressModel::kHighestPort) {
        portText_ = std::to_string(NetworkAddressModel::kDefaultPort);
        storePort();
    }
}

bool AddressListPageModel::hasAddress() const { return !FieldString(copy_.port.NetAddress).empty(); }

std::vector<std::string> SearchEveryIpVersion(const decltype(LinkDevices::searchNetwork) &search,
                                              const tagPORTINFO &port, SearchStatus &status) {
    std::vector<std::string> found;
    bool any = false;
    if (search) {
        // Each version gets its own SearchStatus, so one search's flags cannot leak into the
        // other. A linear find drops an address the earlier version already returned, keeping the
        // first occurrence in order.
        for (int ipVersion : {kIpv4, kIpv6}) {
            SearchStatus one;
            for (std::string &address : search(port, ipVersion, one))
                if (std::find(found.begin(), found.end(), address) == found.end()) found.push_back(std::move(address));
            any = any || one.NetFound.load() != 0;
        }
    }
    // With no search function the result is empty and NetFound is 0, but Done is still set, so a
    // caller waiting on it finishes.
    status.NetFound = any ? 1 : 0;
    status.Done = 1;
    return found;
}

}  // namespace printer_link
