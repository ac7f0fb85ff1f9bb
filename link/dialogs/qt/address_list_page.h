// The monitor's network page: one editable address list with its search button, and the TCP
// port field; both apply at once.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "link/dialogs/address_list_page_model.h"

namespace printer_link {

class AddressListPage : public QWidget {
    Q_OBJECT
public:
    AddressListPage(AddressListPageModel &model, QWidget *parent = nullptr);

    void refresh();

    QComboBox *addresses() const { return addresses_; }
    QPushButton *searchButton() const { return search_; }
    QLineEdit *port() const { return port_; }

private:
    AddressListPageModel &model_;
    QComboBox *addresses_;
    QPushButton *search_;
    QLineEdit *port_;
};

}  // namespace printer_link
