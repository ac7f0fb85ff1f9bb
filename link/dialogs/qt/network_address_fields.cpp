/*
 * Builds the IPv4 and IPv6 choice buttons, their editable address lists and the port field onto a
 * form, and keeps them in step with a NetworkAddressModel. Each click or pick goes to the model
 * first and is followed by refresh(), which redraws every control from the model with signals
 * blocked so the redraw does not feed back. Typing into an address list only updates the model; no
 * refresh follows.
 */
#include "link/dialogs/qt/network_address_fields.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QValidator>

#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {
namespace {

// The address field of the port record holds 259 characters beside its end mark.
constexpr int kAddressLength = 259;

// Digits only, never a number above 65535: a key that would break this is discarded.
class PortValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Whatever acceptsPortText rejects is Invalid, never Intermediate, so QLineEdit refuses that
    // edit and the field never holds rejected text.
    State validate(QString &input, int &) const override {
        return NetworkAddressModel::acceptsPortText(qtcommon::Utf8Text(input)) ? Acceptable : Invalid;
    }
};

}  // namespace

NetworkAddressFields::NetworkAddressFields(NetworkAddressModel &model, const NetworkAddressNumbers &numbers,
                                           QWidget *page, QFormLayout *layout)
    : QObject(page), model_(model) {
    ipv4_ = qtcommon::Numbered(new QRadioButton(QStringLiteral("IPv4 address"), page), numbers.ipv4);
    ipv4List_ = qtcommon::Numbered(EditableList(page, kAddressLength), numbers.ipv4List);
    ipv6_ = qtcommon::Numbered(new QRadioButton(QStringLiteral("IPv6 address"), page), numbers.ipv6);
    ipv6List_ = qtcommon::Numbered(EditableList(page, kAddressLength), numbers.ipv6List);
    // The choices are drawn from the model, which may select neither.
    ipv4_->setAutoExclusive(false);
    ipv6_->setAutoExclusive(false);
    layout->addRow(ipv4_, ipv4List_);
    layout->addRow(ipv6_, ipv6List_);
    port_ = qtcommon::Numbered(new QLineEdit(page), numbers.port);
    // The validator is parented to the field, which owns and deletes it.
    port_->setValidator(new PortValidator(port_));
    layout->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("Port number:"), page), numbers.portLabel), port_);

    bind(kIpv4);
    bind(kIpv6);
    // textEdited fires only for user edits, not for the setText in refresh(), so a redraw never
    // writes the port text back into the model.
    connect(port_, &QLineEdit::textEdited, this, [this](const QString &text) {
        model_.setPortText(qtcommon::Utf8Text(text));
        refresh();
    });
}

void NetworkAddressFields::bind(int ipVersion) {
    connect(choice(ipVersion), &QRadioButton::clicked, this, [this, ipVersion] {
        model_.choose(ipVersion);
        refresh();
    });
    QComboBox *addresses = list(ipVersion);
    // activated fires only on a user pick, not on the setCurrentIndex inside ShowList, so redraws
    // are not echoed back as picks.
    connect(addresses, &QComboBox::activated, this, [this, ipVersion](int position) {
        model_.chooseAddress(ipVersion, position);
        refresh();
    });
    connect(addresses->lineEdit(), &QLineEdit::textEdited, this,
            [this, ipVersion](const QString &text) { model_.typeAddress(ipVersion, qtcommon::Utf8Text(text)); });
}

void NetworkAddressFields::refresh() {
    for (int ipVersion : {kIpv4, kIpv6}) {
        QRadioButton *button = choice(ipVersion);
        const QSignalBlocker blocker(button);
        // Blocked so setChecked emits nothing; as the buttons are not auto-exclusive, both show
        // unchecked when the model's choice matches neither version.
        button->setChecked(model_.choice() == ipVersion);
        button->setEnabled(model_.active());
        QComboBox *addresses = list(ipVersion);
        ShowList(addresses, model_.list(ipVersion));
        // ShowList has already set the enabled state from the list control; listEnabled then
        // overrides it, so the list follows listEnabled.
        addresses->setEnabled(model_.listEnabled(ipVersion));
    }
    // Set only when it differs, so a redraw right after typing does not replace the text the user
    // is editing.
    if (port_->text() != qtcommon::QtText(model_.portText())) {
        const QSignalBlocker blocker(port_);
        port_->setText(qtcommon::QtText(model_.portText()));
    }
    port_->setEnabled(model_.active());
}

}  // namespace printer_link
