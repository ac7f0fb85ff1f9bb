/*
 * Builds the installed-printer page: a printer combo box, a network-printer check box and the
 * shared network address fields, all backed by the InstalledPageModel. Clicks go to the model
 * first. refresh then redraws every control from the model, the address fields included.
 */
#include "link/dialogs/qt/installed_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::installed_page;

InstalledPrintersPage::InstalledPrintersPage(InstalledPageModel &model, QWidget *parent)
    : QWidget(parent), model_(model) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    auto *layout = new QFormLayout(this);
    printers_ = qtcommon::Numbered(new QComboBox(this), numbers::kPrinters);
    layout->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("Printer:"), this), numbers::kPrinterLabel), printers_);
    networkPrinter_ = qtcommon::Numbered(new QCheckBox(QStringLiteral("Network printer"), this), numbers::kNetworkPrinter);
    layout->addRow(networkPrinter_);
    fields_ = new NetworkAddressFields(model.address(),
                                       {numbers::kIpv4, numbers::kIpv6, numbers::kIpv4List, numbers::kIpv6List,
                                        numbers::kPortLabel, numbers::kPort},
                                       this, layout);

    connect(printers_, &QComboBox::activated, this, [this](int position) {
        model_.choosePrinter(position);
        refresh();
    });
    connect(networkPrinter_, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.setNetworkPrinter(ticked);
        refresh();
    });
    refresh();
}

void InstalledPrintersPage::refresh() {
    ShowList(printers_, model_.printers());
    // The model decides whether the printer list takes input; the page only mirrors that decision.
    printers_->setEnabled(model_.printersEnabled());
    {
        // Blocking signals while mirroring the model keeps this programmatic change from reaching
        // connected slots.
        const QSignalBlocker blocker(networkPrinter_);
        networkPrinter_->setChecked(model_.networkPrinter());
    }
    fields_->refresh();
}

}  // namespace printer_link
