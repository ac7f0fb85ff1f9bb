// The monitor's network page: one editable address list that a search of IPv4 and then IPv6
// fills, and the TCP port field. What is typed or chosen goes into the dialog's copy at once.
#pragma once

#include <string>
#include <vector>

#include "link/dialogs/link_dialog_context.h"
#include "link/dialogs/list_control.h"

namespace printer_link {

class AddressListPageModel {
public:
    AddressListPageModel(LinkDialogCopy &copy, LinkDialogOwner &owner);

    // Makes the copy a network printer and shows its address and TCP port ("9100" when it has
    // none).
    void fill();

    // The search button: IPv4, then IPv6, into the one list (emptied first), the first address
    // found chosen; message 602 when nothing was found. The button and the list are disabled
    // while it runs.
    void search();
    bool searching() const { return searching_; }

    void chooseAddress(int position);
    void typeAddress(const std::string &text);
    // An edit of the port field: digits only, never above 65535 (refused: false, unchanged).
    bool setPortText(const std::string &text);

    // Called by OK: a port field outside 1024 to 65535 goes back to "9100".
    void collect();
    // Whether the copy names an address at all.
    bool hasAddress() const;

    const ListControl &addresses() const { return addresses_; }
    const std::string &portText() const { return portText_; }

private:
    void storePort();

    LinkDialogCopy &copy_;
    LinkDialogOwner &owner_;
    ListControl addresses_;
    std::string portText_;
    bool searching_ = false;
};

// The search of every IP version: IPv4, then IPv6, with search (LinkDevices::searchNetwork),
// the addresses in the order found, each once; status.NetFound when either found one, then
// status.Done.
std::vector<std::string> SearchEveryIpVersion(const decltype(LinkDevices::searchNetwork) &search,
                                              const tagPORTINFO &port, SearchStatus &status);

}  // namespace printer_link
