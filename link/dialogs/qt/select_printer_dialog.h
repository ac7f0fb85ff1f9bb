// The monitor's port dialog (dialog 132, "Select Printer"): five command-language buttons, the
// port family and its page. It works on its own copy; Cancel, or an OK that closes as
// cancelled, hands nothing back.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "link/dialogs/qt/address_list_page.h"
#include "link/dialogs/qt/link_dialog_host.h"
#include "link/dialogs/qt/parallel_page.h"
#include "link/dialogs/qt/search_network_dialog.h"
#include "link/dialogs/qt/serial_page.h"
#include "link/dialogs/qt/usb_page.h"
#include "link/dialogs/select_printer_model.h"

namespace printer_link {

class SelectPrinterDialog : public QDialog, private LinkDialogOwner {
    Q_OBJECT
public:
    // Applies the texts of the dialog and its pages through host (the family list in the
    // dialog's mode) and opens the first page.
    SelectPrinterDialog(const SelectPrinterInputs &inputs, LinkDialogHost &host,
                        LinkDevices devices = LinkDevices::library(), QWidget *parent = nullptr,
                        SearchTiming searchTiming = {});

    // Accepted only after an OK that confirmed the choice.
    SelectPrinterResult result() const;

    SelectPrinterModel &model() { return model_; }
    QRadioButton *languageButton(int instructionType) const;
    QComboBox *families() const { return families_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    SerialPage *serialPage() const { return serial_; }
    ParallelPage *parallelPage() const { return parallel_; }
    UsbPage *usbPage() const { return usb_; }
    AddressListPage *networkPage() const { return network_; }
    QWidget *visiblePage() const;

private:
    // LinkDialogOwner: messages and the network search go to the host; nothing is stored or
    // bound here.
    void showMessage(int number) override;
    void showText(const std::string &text) override;
    NetworkSearchOutcome searchNetwork(const tagPORTINFO &port, int ipVersion) override;
    bool storePrinterChoice(const std::string &, Memory) override { return true; }
    bool bindModule(const std::string &) override { return true; }

    void applyTexts();
    void pressOk();
    void refresh();

    LinkDialogHost &host_;
    SearchTiming searchTiming_;
    SelectPrinterModel model_;
    QButtonGroup *languageButtons_;
    QComboBox *families_;
    QStackedWidget *stack_;
    SerialPage *serial_;
    ParallelPage *parallel_;
    UsbPage *usb_;
    AddressListPage *network_;
    QPushButton *ok_, *cancel_;
};

// Runs the dialog modally over parent; only an accepted result is to be taken over.
SelectPrinterResult RunSelectPrinterDialog(QWidget *parent, const SelectPrinterInputs &inputs, LinkDialogHost &host,
                                           LinkDevices devices = LinkDevices::library());

}  // namespace printer_link
