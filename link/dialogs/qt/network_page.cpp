/*
 * Lays out the network page as a form holding the shared address fields, bound to the address part
 * of the page model, and draws their first state.
 */
#include "link/dialogs/qt/network_page.h"

#include "link/dialogs/link_dialog_numbers.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::network_page;

NetworkPage::NetworkPage(NetworkPageModel &model, QWidget *parent) : QWidget(parent) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    auto *layout = new QFormLayout(this);
    fields_ = new NetworkAddressFields(
        model.address(),
        {numbers::kIpv4, numbers::kIpv6, numbers::kIpv4List, numbers::kIpv6List, numbers::kPortLabel, numbers::kPort},
        this, layout);
    refresh();
}

}  // namespace printer_link
