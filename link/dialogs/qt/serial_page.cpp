/*
 * Lays out the serial page as a form of six lists bound to a SerialPageModel: an editable port
 * name and fixed lists for speed, data bits, stop bits, parity and flow control. Picks go to the
 * model and redraw the page; typed port names update the model without a redraw.
 */
#include "link/dialogs/qt/serial_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::serial_page;

SerialPage::SerialPage(SerialPageModel &model, QWidget *parent) : QWidget(parent), model_(model) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    auto *layout = new QFormLayout(this);
    // row labels and numbers a combo box, adds both to the form and returns the box so each member
    // is set in one line.
    const auto row = [&](int labelNumber, const char *label, QComboBox *combo, int number) {
        layout->addRow(qtcommon::Numbered(new QLabel(QString::fromUtf8(label), this), labelNumber), qtcommon::Numbered(combo, number));
        return combo;
    };
    // Only the name list is editable, capped at the model's name length.
    name_ = row(numbers::kNameLabel, "Port:", EditableList(this, SerialPageModel::kNameLength), numbers::kName);
    speed_ = row(numbers::kSpeedLabel, "Baud rate:", new QComboBox(this), numbers::kSpeed);
    dataBits_ = row(numbers::kDataBitsLabel, "Data bits:", new QComboBox(this), numbers::kDataBits);
    stopBits_ = row(numbers::kStopBitsLabel, "Stop bits:", new QComboBox(this), numbers::kStopBits);
    parity_ = row(numbers::kParityLabel, "Parity:", new QComboBox(this), numbers::kParity);
    flow_ = row(numbers::kFlowLabel, "Flow control:", new QComboBox(this), numbers::kFlow);

    connect(name_, &QComboBox::activated, this, [this](int position) { model_.chooseName(position); refresh(); });
    connect(name_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { model_.typeName(qtcommon::Utf8Text(text)); });
    connect(speed_, &QComboBox::activated, this, [this](int position) { model_.chooseSpeed(position); refresh(); });
    connect(dataBits_, &QComboBox::activated, this, [this](int position) { model_.chooseDataBits(position); refresh(); });
    connect(stopBits_, &QComboBox::activated, this, [this](int position) { model_.chooseStopBits(position); refresh(); });
    connect(parity_, &QComboBox::activated, this, [this](int position) { model_.chooseParity(position); refresh(); });
    connect(flow_, &QComboBox::activated, this, [this](int position) { model_.chooseFlow(position); refresh(); });
    refresh();
}

// The lists must already hold the language file's texts; the redraw afterwards shows the model's
// lists, which now carry those names.
void SerialPage::adoptListTexts() {
    model_.setParityNames(ListEntries(parity_));
    model_.setFlowNames(ListEntries(flow_));
    refresh();
}

void SerialPage::refresh() {
    // Each list is redrawn from its control; ShowList rebuilds a box only when its entries
    // changed.
    ShowList(name_, model_.name());
    ShowList(speed_, model_.speed());
    ShowList(dataBits_, model_.dataBits());
    ShowList(stopBits_, model_.stopBits());
    ShowList(parity_, model_.parity());
    ShowList(flow_, model_.flow());
}

}  // namespace printer_link
