/*
 * Builds a form page with an editable address combo box, a search button and a validated port
 * field, all bound to an AddressListPageModel. Each user action goes straight to the model.
 * refresh then redraws the widgets from the model's state instead of the widgets keeping their
 * own.
 */
#include "link/dialogs/qt/address_list_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QValidator>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/network_address_model.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {
namespace {

namespace numbers = dialog_numbers::address_list_page;

// The address field of the port record holds 259 characters beside its end mark.
constexpr int kAddressLength = 259;

class PortValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Returning Invalid makes the line edit refuse any change that would put a non-digit, or a
    // number above 65535, in the field. The 1024 minimum is not checked here.
    State validate(QString &input, int &) const override {
        return NetworkAddressModel::acceptsPortText(qtcommon::Utf8Text(input)) ? Acceptable : Invalid;
    }
};

}  // namespace

AddressListPage::AddressListPage(AddressListPageModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    auto *layout = new QFormLayout(this);
    addresses_ = qtcommon::Numbered(EditableList(this, kAddressLength), numbers::kAddresses);
    search_ = qtcommon::Numbered(new QPushButton(QStringLiteral("Search"), this), numbers::kSearch);
    auto *addressRow = new QHBoxLayout;
    addressRow->addWidget(addresses_, 1);
    addressRow->addWidget(search_);
    layout->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("Address:"), this), numbers::kAddressLabel), addressRow);
    port_ = qtcommon::Numbered(new QLineEdit(this), numbers::kPort);
    port_->setValidator(new PortValidator(port_));
    layout->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("Port number:"), this), numbers::kPortLabel), port_);

    connect(search_, &QPushButton::clicked, this, [this] {
        // Both controls are disabled before the model searches; refresh afterwards enables the
        // button again according to model_.searching().
        search_->setEnabled(false);
        addresses_->setEnabled(false);
        model_.search();
        refresh();
    });
    connect(addresses_, &QComboBox::activated, this, [this](int position) {
        model_.chooseAddress(position);
        refresh();
    });
    connect(addresses_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { model_.typeAddress(qtcommon::Utf8Text(text)); });
    connect(port_, &QLineEdit::textEdited, this, [this](const QString &text) { model_.setPortText(qtcommon::Utf8Text(text)); });
    refresh();
}

void AddressListPage::refresh() {
    ShowList(addresses_, model_.addresses());
    search_->setEnabled(!model_.searching());
    // The text is written only when it differs, which keeps the cursor where the user is typing.
    // The blocker keeps this programmatic change from reaching connected slots.
    if (port_->text() != qtcommon::QtText(model_.portText())) {
        const QSignalBlocker blocker(port_);
        port_->setText(qtcommon::QtText(model_.portText()));
    }
}

}  // namespace printer_link
