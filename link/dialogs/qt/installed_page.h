// The installed-printer page (dialog 163) of connection family 2: one of the maker's installed
// printers, or, with the check box ticked, a network printer.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include "link/dialogs/installed_page_model.h"
#include "link/dialogs/qt/network_address_fields.h"

namespace printer_link {

class InstalledPrintersPage : public QWidget {
    Q_OBJECT
public:
    InstalledPrintersPage(InstalledPageModel &model, QWidget *parent = nullptr);

    void refresh();

    QComboBox *printers() const { return printers_; }
    QCheckBox *networkPrinter() const { return networkPrinter_; }
    NetworkAddressFields &fields() const { return *fields_; }

private:
    InstalledPageModel &model_;
    QComboBox *printers_;
    QCheckBox *networkPrinter_;
    NetworkAddressFields *fields_;
};

}  // namespace printer_link
