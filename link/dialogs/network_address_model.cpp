/*
 * Keeps the IPv4/IPv6 choice, its two address lists and the TCP port text. setUp reads them from
 * the shared dialog copy, and only collect writes them back. choose runs the owner's network
 * search and refills the chosen list. Each port edit is checked to be all digits and no greater
 * than 65535. The 1024 lower bound is applied only by resetPortIfOutOfRange, which collect calls
 * itself.
 */
#include "link/dialogs/network_address_model.h"

#include <algorithm>

#include "link/dialogs/field_text.h"
#include "link/message_numbers.h"

namespace printer_link {
namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The field's number; saturates just above the highest port.
int portNumber(std::string_view digits) {
    int value = 0;
    // Clamping after each digit keeps value from overflowing on long input: "99999" ends at 65536,
    // which is still above the range and so is refused.
    for (char c : digits) value = std::min(value * 10 + (c - '0'), NetworkAddressModel::kHighestPort + 1);
    return value;
}

bool inPortRange(std::string_view text) {
    const int value = portNumber(text);
    // Empty text gives 0 and is refused by the emptiness check as well; "80" gives 80 and fails
    // the 1024 lower bound.
    return !text.empty() && value >= NetworkAddressModel::kLowestPort && value <= NetworkAddressModel::kHighestPort;
}

}  // namespace

NetworkAddressModel::NetworkAddressModel(LinkDialogCopy &copy, LinkDialogOwner &owner) : copy_(copy), owner_(owner) {}

void NetworkAddressModel::setUp() {
    ipv4_.clear();
    ipv6_.clear();
    // A stored IP version other than kIpv4 or kIpv6 counts as none, so neither list gets the
    // stored address.
    choice_ = isIpVersion(copy_.netIPVersion) ? copy_.netIPVersion : kNoIpVersion;
    if (choice_ != kNoIpVersion) {
        listOf(choice_).text = FieldString(copy_.port.NetAddress);
        portText_ = std::to_string(copy_.port.NetPort);
    } else {
        portText_ = std::to_string(kDefaultPort);
    }
}

void NetworkAddressModel::choose(int ipVersion) {
    if (!active_ || !isIpVersion(ipVersion)) return;
    choice_ = ipVersion;
    ListControl &list = listOf(ipVersion);
    list.clear();
    // The search gets the version it is asked for; the copy's IP version changes only at OK.
    NetworkSearchOutcome outcome = owner_.searchNetwork(copy_.port, ipVersion);
    list.fill(std::move(outcome.addresses), 0);
    if (!outcome.found) owner_.showMessage(messages::kNoNetworkPrinter);
}

void NetworkAddressModel::chooseAddress(int ipVersion, int position) {
    ListControl &list = listOf(ipVersion);
    if (list.has(position)) list.select(position);
}

void NetworkAddressModel::typeAddress(int ipVersion, const std::string &text) {
    ListControl &list = listOf(ipVersion);
    list.text = text;
    list.selected = list.find(text);
}

bool NetworkAddressModel::acceptsPortText(std::string_view text) {
    return allDigits(text) && portNumber(text) <= kHighestPort;
}

bool NetworkAddressModel::typePortCharacter(size_t position, char key) {
    std::string candidate = portText_;
    // A position past the end appends, so the whole text the field would hold is checked, not the
    // key alone.
    candidate.insert(std::min(position, candidate.size()), 1, key);
    return setPortText(candidate);
}

bool NetworkAddressModel::setPortText(const std::string &text) {
    if (!acceptsPortText(text)) return false;
    portText_ = text;
    return true;
}

void NetworkAddressModel::resetPortIfOutOfRange() {
    if (!inPortRange(portText_)) portText_ = std::to_string(kDefaultPort);
}

void NetworkAddressModel::collect() {
    if (isIpVersion(choice_)) {
        copy_.netIPVersion = choice_;
        StoreFieldString(copy_.port.NetAddress, listOf(choice_).text);
    }
    resetPortIfOutOfRange();
    copy_.port.NetPort = portNumber(portText_);
}

}  // namespace printer_link
