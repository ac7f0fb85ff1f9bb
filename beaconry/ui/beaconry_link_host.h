// What the port dialog needs from Beaconry: the texts of its sections ("PortSetDlg", "COMDlg",
// "LPTDlg", "NETDlg", "ProcessDlg") in the interface language, and its message boxes.
#pragma once

#include <filesystem>
#include <functional>

#include "link/dialogs/qt/link_dialog_host.h"
#include "platform/ui_language.h"

namespace beaconry {

class BeaconryLinkHost : public printer_link::LinkDialogHost {
public:
    // language is asked each time, so the host follows the window's language.
    BeaconryLinkHost(std::filesystem::path programFolder, std::function<platform::UiLanguage()> language);

    void applyTexts(QWidget *dialog, int dialogNumber) override;
    void applyTextsInMode(QWidget *dialog, int dialogNumber, int listMode) override;
    void showMessage(QWidget *parent, int messageNumber) override;
    void showText(QWidget *parent, const QString &text) override;
    // The monitor's dialog stores and binds nothing.
    bool storePrinterChoice(const std::string &, printer_link::Memory) override { return true; }
    bool bindModule(const std::string &) override { return true; }

    // The section of a dialog or page number: "PortSetDlg" for 132, "COMDlg" 129, "LPTDlg" 134,
    // "NETDlg" 348, "ProcessDlg" 352; empty for others (the USB page has no texts).
    static const char *SectionOf(int dialogNumber);

private:
    std::filesystem::path programFolder_;
    std::function<platform::UiLanguage()> language_;
};

}  // namespace beaconry
