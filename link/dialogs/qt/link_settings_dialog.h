// The link settings dialog (dialog 347): the command language, the printer memory and the
// port, edited on one page per port family. It works on its own copy; nothing outside the
// dialog changes before OK succeeds, and Cancel changes nothing at all.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "link/dialogs/link_settings_model.h"
#include "link/dialogs/qt/installed_page.h"
#include "link/dialogs/qt/link_dialog_host.h"
#include "link/dialogs/qt/network_page.h"
#include "link/dialogs/qt/parallel_page.h"
#include "link/dialogs/qt/search_network_dialog.h"
#include "link/dialogs/qt/serial_page.h"
#include "link/dialogs/qt/usb_page.h"

namespace printer_link {

class LinkSettingsDialog : public QDialog, private LinkDialogOwner {
    Q_OBJECT
public:
    // The OK and Cancel buttons, numbered as the language files know them.
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;

    // Applies the texts of the dialog and its pages through host and opens the first page.
    LinkSettingsDialog(const LinkDialogInputs &inputs, LinkDialogHost &host,
                       LinkDevices devices = LinkDevices::library(), QWidget *parent = nullptr,
                       SearchTiming searchTiming = {});

    // Accepted only after a successful OK; then it carries the new port and printer choice.
    LinkDialogResult result() const;

    LinkSettingsModel &model() { return model_; }
    QComboBox *languages() const { return languages_; }
    QComboBox *memories() const { return memories_; }
    QComboBox *families() const { return families_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    // The pages of the connection family; the others are null.
    SerialPage *serialPage() const { return serial_; }
    ParallelPage *parallelPage() const { return parallel_; }
    UsbPage *usbPage() const { return usb_; }
    NetworkPage *networkPage() const { return network_; }
    InstalledPrintersPage *installedPage() const { return installed_; }
    // The page on show, or null.
    QWidget *visiblePage() const;

protected:
    // Esc does not close the dialog; Enter is OK (the default button).
    void keyPressEvent(QKeyEvent *event) override;

private:
    // LinkDialogOwner: the dialog's messages, searches and confirmed choices go to the host.
    void showMessage(int number) override;
    void showFailure(int number, const std::string &cause) override;
    void showText(const std::string &text) override;
    NetworkSearchOutcome searchNetwork(const tagPORTINFO &port, int ipVersion) override;
    bool storePrinterChoice(const std::string &language, Memory memory) override;
    bool bindModule(const std::string &language) override;

    void buildPages();
    void applyTexts();
    void pressOk();
    void refresh();
    QWidget *pageWidget(LinkPage page) const;
    void refreshPage(LinkPage page);

    LinkDialogHost &host_;
    SearchTiming searchTiming_;
    LinkSettingsModel model_;
    QComboBox *languages_, *memories_, *families_;
    QLabel *familyLabel_;
    QGroupBox *frame_;
    QStackedWidget *stack_;
    SerialPage *serial_ = nullptr;
    ParallelPage *parallel_ = nullptr;
    UsbPage *usb_ = nullptr;
    NetworkPage *network_ = nullptr;
    InstalledPrintersPage *installed_ = nullptr;
    QPushButton *ok_, *cancel_;
};

// Runs the dialog modally over parent. Only an accepted result is to be taken over: its port
// becomes the current port description and its IP version the current one; the host has
// already made its command language and memory type current and bound the module.
LinkDialogResult RunLinkSettingsDialog(QWidget *parent, const LinkDialogInputs &inputs, LinkDialogHost &host,
                                       LinkDevices devices = LinkDevices::library());

}  // namespace printer_link
