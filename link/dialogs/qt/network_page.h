// The network page (dialog 348): a network printer's address and TCP port.
#pragma once

#include <QWidget>

#include "link/dialogs/network_page_model.h"
#include "link/dialogs/qt/network_address_fields.h"

namespace printer_link {

class NetworkPage : public QWidget {
    Q_OBJECT
public:
    NetworkPage(NetworkPageModel &model, QWidget *parent = nullptr);

    void refresh() { fields_->refresh(); }
    NetworkAddressFields &fields() const { return *fields_; }

private:
    NetworkAddressFields *fields_;
};

}  // namespace printer_link
