/*
 * Lays out the link settings dialog in Qt around a LinkSettingsModel, which holds all of the state
 * and rules. The dialog acts as the model's owner and passes messages, network searches, storing
 * the printer choice and binding the module through to the LinkDialogHost. Construction builds the
 * pages for the model's family and applies the language file's texts, handing the list names back
 * to the model before open(). Each user action calls the model and then refresh, which redraws the
 * lists and the visible page. OK accepts only when model_.ok() succeeds.
 */
#include "link/dialogs/qt/link_settings_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "link/dialogs/link_dialog_numbers.h"
#include "link/dialogs/qt/list_binding.h"
#include "qtcommon/numbered.h"

namespace printer_link {

namespace numbers = dialog_numbers::link_dialog;

LinkSettingsDialog::LinkSettingsDialog(const LinkDialogInputs &inputs, LinkDialogHost &host, LinkDevices devices,
                                       QWidget *parent, SearchTiming searchTiming)
    : QDialog(parent), host_(host), searchTiming_(searchTiming), model_(inputs, *this, std::move(devices)) {
    qtcommon::NumberedDialog(this, numbers::kDialog);
    setWindowTitle(QStringLiteral("Communication Settings"));
    auto *layout = new QVBoxLayout(this);
    auto *choices = new QFormLayout;
    layout->addLayout(choices);
    languages_ = qtcommon::Numbered(new QComboBox(this), numbers::kLanguageList);
    choices->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("Command language:"), this), numbers::kLanguageLabel), languages_);
    memories_ = qtcommon::Numbered(new QComboBox(this), numbers::kMemoryList);
    choices->addRow(qtcommon::Numbered(new QLabel(QStringLiteral("Memory:"), this), numbers::kMemoryLabel), memories_);
    families_ = qtcommon::Numbered(new QComboBox(this), numbers::kFamilyList);
    familyLabel_ = qtcommon::Numbered(new QLabel(QStringLiteral("Port type:"), this), numbers::kFamilyLabel);
    choices->addRow(familyLabel_, families_);

    frame_ = qtcommon::Numbered(new QGroupBox(QStringLiteral("Port settings"), this), numbers::kPageFrame);
    stack_ = new QStackedWidget(frame_);
    (new QVBoxLayout(frame_))->addWidget(stack_);
    layout->addWidget(frame_);
    // The pages come before the buttons, so Tab runs from the lists through the visible page
    // to OK and Cancel.
    buildPages();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = qtcommon::Numbered(new QPushButton(QStringLiteral("OK"), this), kOkButton);
    cancel_ = qtcommon::Numbered(new QPushButton(QStringLiteral("Cancel"), this), kCancelButton);
    // As the default button, OK is pressed by Enter.
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // The model's entries fill the boxes first; applyTexts then lets the language file's texts
    // take their place and reads them back into the model.
    ShowList(languages_, model_.languages());
    ShowList(families_, model_.families());
    applyTexts();

    // Family 2 uses the installed-printer page alone, so the port-family row is hidden for it.
    const bool withFamilies = model_.familyListShown();
    familyLabel_->setVisible(withFamilies);
    families_->setVisible(withFamilies);

    connect(languages_, &QComboBox::activated, this, [this](int position) {
        model_.chooseLanguage(position);
        refresh();
    });
    connect(memories_, &QComboBox::activated, this, [this](int position) {
        model_.chooseMemory(position);
        refresh();
    });
    connect(families_, &QComboBox::activated, this, [this](int position) {
        model_.chooseFamily(position);
        refresh();
    });
    connect(ok_, &QPushButton::clicked, this, &LinkSettingsDialog::pressOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // open() selects the current language and memory and picks the first page. It runs after the
    // texts are applied and the signals connected, and refresh then brings that page to the front
    // of the stack.
    model_.open();
    refresh();
}

void LinkSettingsDialog::buildPages() {
    // Family 2 gets only the installed-printer page. Any other family gets the four port pages,
    // added in the order of LinkPage values 0 to 3.
    if (model_.family() == 2) {
        installed_ = new InstalledPrintersPage(model_.installed(), stack_);
        stack_->addWidget(installed_);
        return;
    }
    serial_ = new SerialPage(model_.serial(), stack_);
    parallel_ = new ParallelPage(model_.parallel(), stack_);
    usb_ = new UsbPage(model_.usb(), stack_);
    network_ = new NetworkPage(model_.network(), stack_);
    for (QWidget *page : {static_cast<QWidget *>(serial_), static_cast<QWidget *>(parallel_),
                          static_cast<QWidget *>(usb_), static_cast<QWidget *>(network_)})
        stack_->addWidget(page);
}

void LinkSettingsDialog::applyTexts() {
    // The lists of command languages and port families, and the serial page's parity and
    // flow-control names, are what the language file puts into their boxes.
    host_.applyTexts(this, numbers::kDialog);
    model_.setLanguageNames(ListEntries(languages_));
    model_.setFamilyNames(ListEntries(families_));
    // Only the pages built for the family exist, so each one is checked before its texts are
    // applied.
    if (serial_) {
        host_.applyTexts(serial_, dialog_numbers::serial_page::kDialog);
        // This follows applyTexts so that the serial page takes up the names just written into its
        // boxes.
        serial_->adoptListTexts();
    }
    // The parallel and USB pages have no texts of their own.
    if (network_) host_.applyTexts(network_, dialog_numbers::network_page::kDialog);
    if (installed_) host_.applyTexts(installed_, dialog_numbers::installed_page::kDialog);
}

QWidget *LinkSettingsDialog::pageWidget(LinkPage page) const {
    switch (page) {
    case LinkPage::Serial: return serial_;
    case LinkPage::Parallel: return parallel_;
    case LinkPage::Usb: return usb_;
    case LinkPage::Network: return network_;
    case LinkPage::InstalledPrinters: return installed_;
    case LinkPage::None: break;
    }
    return nullptr;
}

QWidget *LinkSettingsDialog::visiblePage() const { return pageWidget(model_.visiblePage()); }

void LinkSettingsDialog::refreshPage(LinkPage page) {
    switch (page) {
    case LinkPage::Serial: serial_->refresh(); break;
    case LinkPage::Parallel: parallel_->refresh(); break;
    case LinkPage::Usb: usb_->refresh(); break;
    case LinkPage::Network: network_->refresh(); break;
    case LinkPage::InstalledPrinters: installed_->refresh(); break;
    case LinkPage::None: break;
    }
}

void LinkSettingsDialog::refresh() {
    ShowList(languages_, model_.languages());
    ShowList(memories_, model_.memories());
    ShowList(families_, model_.families());
    // With LinkPage::None, or a page the family did not build, the stack keeps what it showed
    // before.
    if (QWidget *page = visiblePage()) {
        refreshPage(model_.visiblePage());
        stack_->setCurrentWidget(page);
    }
}

void LinkSettingsDialog::pressOk() {
    if (model_.ok()) {
        accept();
        return;
    }
    // The network fields may have been corrected on the way.
    refresh();
}

LinkDialogResult LinkSettingsDialog::result() const {
    // A dialog closed other than by a successful OK, or a model result that is not accepted,
    // yields a default result whose accepted is false.
    if (QDialog::result() != QDialog::Accepted || !model_.result().accepted) return {};
    return model_.result();
}

void LinkSettingsDialog::keyPressEvent(QKeyEvent *event) {
    // Escape is consumed here, so it does not close the dialog as QDialog would; Cancel still
    // rejects.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LinkSettingsDialog::showMessage(int number) { host_.showMessage(this, number); }

void LinkSettingsDialog::showFailure(int number, const std::string &cause) {
    host_.showFailure(this, number, QString::fromStdString(cause));
}

void LinkSettingsDialog::showText(const std::string &text) { host_.showText(this, qtcommon::QtText(text)); }

NetworkSearchOutcome LinkSettingsDialog::searchNetwork(const tagPORTINFO &port, int ipVersion) {
    // The search uses the search function in the model's devices, with the host for messages and
    // the timing given at construction.
    return RunNetworkSearch(this, port, ipVersion, model_.devices().searchNetwork, host_, searchTiming_);
}

bool LinkSettingsDialog::storePrinterChoice(const std::string &language, Memory memory) {
    return host_.storePrinterChoice(language, memory);
}

bool LinkSettingsDialog::bindModule(const std::string &language) { return host_.bindModule(language); }

LinkDialogResult RunLinkSettingsDialog(QWidget *parent, const LinkDialogInputs &inputs, LinkDialogHost &host,
                                       LinkDevices devices) {
    // exec runs the dialog modally, and result() is read afterwards while the dialog object still
    // exists.
    LinkSettingsDialog dialog(inputs, host, std::move(devices), parent);
    dialog.exec();
    return dialog.result();
}

}  // namespace printer_link
