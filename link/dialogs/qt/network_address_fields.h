// The network printer controls that the network page and the installed-printer page share:
// the IPv4 and IPv6 choices with their address lists, and the TCP port field.
#pragma once

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>

#include "link/dialogs/network_address_model.h"

namespace printer_link {

struct NetworkAddressNumbers {
    int ipv4, ipv6, ipv4List, ipv6List, portLabel, port;
};

class NetworkAddressFields : public QObject {
    Q_OBJECT
public:
    // Adds the controls to layout, whose widget is page.
    NetworkAddressFields(NetworkAddressModel &model, const NetworkAddressNumbers &numbers, QWidget *page,
                         QFormLayout *layout);

    void refresh();

    QRadioButton *ipv4() const { return ipv4_; }
    QRadioButton *ipv6() const { return ipv6_; }
    QComboBox *list(int ipVersion) const { return ipVersion == kIpv6 ? ipv6List_ : ipv4List_; }
    QLineEdit *port() const { return port_; }

private:
    QRadioButton *choice(int ipVersion) const { return ipVersion == kIpv6 ? ipv6_ : ipv4_; }
    void bind(int ipVersion);

    NetworkAddressModel &model_;
    QRadioButton *ipv4_, *ipv6_;
    QComboBox *ipv4List_, *ipv6List_;
    QLineEdit *port_;
};

}  // namespace printer_link
