/*
 * Builds the Select Printer dialog over a SelectPrinterModel: a radio button per command language,
 * a port-family list and a stack of four port pages, all drawn from the model. Each user action
 * goes to the model and is followed by refresh(), which redraws every page and shows the model's
 * visible page.
 */
#include "link/dialogs/qt/select_printer_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::select_printer;

SelectPrinterDialog::SelectPrinterDialog(const SelectPrinterInputs &inputs, LinkDialogHost &host, LinkDevices devices,
                                         QWidget *parent, SearchTiming searchTiming)
    : QDialog(parent), host_(host), searchTiming_(searchTiming), model_(inputs, *this, std::move(devices)) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    setWindowTitle(QStringLiteral("Select Printer"));
    auto *layout = new QVBoxLayout(this);

    auto *languageGroup = qtcommon::Numbered(new QGroupBox(QStringLiteral("指令集"), this), numbers::kLanguageGroup);
    auto *languageRow = new QHBoxLayout(languageGroup);
    languageButtons_ = new QButtonGroup(this);
    for (const MonitorLanguage &language : model_.languages()) {
        // The button's number is the first language number plus its instruction type, and its
        // group id is the instruction type itself, so idClicked hands the type straight to the
        // model.
        auto *button = qtcommon::Numbered(new QRadioButton(QString::fromStdString(language.name), languageGroup),
                                          numbers::kFirstLanguageButton + language.instructionType);
        languageButtons_->addButton(button, language.instructionType);
        languageRow->addWidget(button);
    }
    layout->addWidget(languageGroup);

    auto *familyRow = new QFormLayout;
    families_ = qtcommon::Numbered(new QComboBox(this), numbers::kFamilyList);
    familyRow->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("端口类型:"), this), numbers::kFamilyLabel), families_);
    layout->addLayout(familyRow);

    auto *frame = qtcommon::Numbered(new QGroupBox(QStringLiteral("端口设置"), this), numbers::kPageFrame);
    stack_ = new QStackedWidget(frame);
    (new QVBoxLayout(frame))->addWidget(stack_);
    layout->addWidget(frame);
    serial_ = new SerialPage(model_.serial(), stack_);
    parallel_ = new ParallelPage(model_.parallel(), stack_);
    usb_ = new UsbPage(model_.usb(), stack_);
    // The USB device list gets this dialog's own number.
    qtcommon::Numbered(usb_->devices(), numbers::kUsbDevices);
    network_ = new AddressListPage(model_.network(), stack_);
    // The stack order is serial, parallel, USB, network; refresh() chooses the page by widget, so
    // the order does not decide which one shows.
    for (QWidget *page : {static_cast<QWidget *>(serial_), static_cast<QWidget *>(parallel_),
                          static_cast<QWidget *>(usb_), static_cast<QWidget *>(network_)})
        stack_->addWidget(page);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = qtcommon::Numbered(new QPushButton(QStringLiteral("&OK"), this), numbers::kOk);
    cancel_ = qtcommon::Numbered(new QPushButton(QStringLiteral("&Cancel"), this), numbers::kCancel);
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // Texts are applied before the signals are connected and before the model opens, so the lists
    // read back here already hold the language file's texts.
    applyTexts();

    connect(languageButtons_, &QButtonGroup::idClicked, this, [this](int instructionType) {
        model_.chooseLanguage(instructionType);
        refresh();
    });
    connect(families_, &QComboBox::activated, this, [this](int position) {
        model_.chooseFamily(position);
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, &SelectPrinterDialog::pressOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    model_.open();
    refresh();
}

void SelectPrinterDialog::applyTexts() {
    host_.applyTextsInMode(this, numbers::kDialog, static_cast<int>(model_.mode()));
    // The family names are read from the combo box after the language file filled it for this
    // mode, then handed to the model as its own list.
    model_.setFamilyNames(ListEntries(families_));
    host_.applyTexts(serial_, dialog_numbers::serial_page::kDialog);
    // Must follow the serial page's texts, since it reads the parity and flow names just put into
    // those lists.
    serial_->adoptListTexts();
    host_.applyTexts(parallel_, dialog_numbers::parallel_page::kDialog);
    host_.applyTexts(network_, dialog_numbers::address_list_page::kDialog);
}

QRadioButton *SelectPrinterDialog::languageButton(int instructionType) const {
    return qobject_cast<QRadioButton *>(languageButtons_->button(instructionType));
}

QWidget *SelectPrinterDialog::visiblePage() const {
    switch (model_.visiblePage()) {
    case LinkPage::Serial: return serial_;
    case LinkPage::Parallel: return parallel_;
    case LinkPage::Usb: return usb_;
    case LinkPage::Network: return network_;
    default: return nullptr;
    }
}

void SelectPrinterDialog::refresh() {
    // An instruction type without a button leaves the current check as it is.
    if (QAbstractButton *button = languageButtons_->button(model_.instructionType())) button->setChecked(true);
    ShowList(families_, model_.families());
    serial_->refresh();
    parallel_->refresh();
    usb_->refresh();
    network_->refresh();
    // A null visible page leaves the stack on whatever it showed before.
    if (QWidget *page = visiblePage()) stack_->setCurrentWidget(page);
}

void SelectPrinterDialog::pressOk() {
    // An OK the model does not confirm closes the dialog as cancelled instead of leaving it open.
    if (model_.ok()) accept();
    else reject();
}

SelectPrinterResult SelectPrinterDialog::result() const {
    // Both the dialog's Accepted code and the model's accepted flag are needed; otherwise the
    // result is empty.
    if (QDialog::result() != QDialog::Accepted || !model_.result().accepted) return {};
    return model_.result();
}

void SelectPrinterDialog::showMessage(int number) { host_.showMessage(this, number); }

void SelectPrinterDialog::showText(const std::string &text) { host_.showText(this, qtcommon::QtText(text)); }

NetworkSearchOutcome SelectPrinterDialog::searchNetwork(const tagPORTINFO &port, int ipVersion) {
    SearchNetworkDialog::Search search = model_.devices().searchNetwork;
    // For every IP version, the search passed on wraps the device search in SearchEveryIpVersion
    // and ignores the version argument it is given.
    if (ipVersion == kEveryIpVersion)
        search = [every = search](const tagPORTINFO &target, int, SearchStatus &status) {
            return SearchEveryIpVersion(every, target, status);
        };
    return RunNetworkSearch(this, port, ipVersion, search, host_, searchTiming_);
}

SelectPrinterResult RunSelectPrinterDialog(QWidget *parent, const SelectPrinterInputs &inputs, LinkDialogHost &host,
                                           LinkDevices devices) {
    SelectPrinterDialog dialog(inputs, host, std::move(devices), parent);
    // Returns only once the dialog closes; result() is then empty unless OK confirmed the choice.
    dialog.exec();
    return dialog.result();
}

}  // namespace printer_link
