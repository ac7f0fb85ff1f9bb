/*
 * Shows the USB page model's device list in a numbered combo box. The model holds the selection,
 * and the widget only mirrors it.
 */
#include "link/dialogs/qt/usb_page.h"

#include <QFormLayout>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::usb_page;

UsbPage::UsbPage(UsbPageModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    auto *layout = new QFormLayout(this);
    devices_ = qtcommon::Numbered(new QComboBox(this), numbers::kDevices);
    layout->addRow(devices_);
    // After choose(), the list is redrawn from the model, so a position the model refuses leaves
    // the model's own selection showing.
    connect(devices_, &QComboBox::activated, this, [this](int position) { model_.choose(position); refresh(); });
    refresh();
}

void UsbPage::refresh() { ShowList(devices_, model_.devices()); }

}  // namespace printer_link
