/*
 * Connects the port dialogs to Beaconry's language files and message boxes. A dialog number
 * selects a section, and that section's texts are read from the file of the current interface
 * language. Messages are looked up by number in that language. The language function is called on
 * every use, so the texts follow a language change without rebuilding the host.
 */
#include "beaconry/ui/beaconry_link_host.h"

#include "beaconry/ui/language_sections.h"
#include "beaconry/ui/window_rules.h"
#include "beaconry/ui/window_texts.h"
#include "link/dialogs/link_dialog_numbers.h"
#include "qtcommon/message_box.h"
#include "qtcommon/qt_text.h"

namespace beaconry {

namespace dialogs = printer_link::dialog_numbers;

BeaconryLinkHost::BeaconryLinkHost(std::filesystem::path programFolder, std::function<platform::UiLanguage()> language)
    : programFolder_(std::move(programFolder)), language_(std::move(language)) {}

const char *BeaconryLinkHost::SectionOf(int dialogNumber) {
    switch (dialogNumber) {
    case dialogs::select_printer::kDialog: return "PortSetDlg";
    case dialogs::serial_page::kDialog: return "COMDlg";
    case dialogs::parallel_page::kDialog: return "LPTDlg";
    case dialogs::address_list_page::kDialog: return "NETDlg";
    case dialogs::search_dialog::kDialog: return "ProcessDlg";
    // Dialogs without a section, such as the USB page, get an empty name and are left untouched.
    default: return "";
    }
}

// List mode 0 reads as ListMode::All, so combo boxes keep every entry.
void BeaconryLinkHost::applyTexts(QWidget *dialog, int dialogNumber) { applyTextsInMode(dialog, dialogNumber, 0); }

void BeaconryLinkHost::applyTextsInMode(QWidget *dialog, int dialogNumber, int listMode) {
    const std::string section = SectionOf(dialogNumber);
    if (section.empty()) return;
    // The file is resolved again on each call from the current language; mode 1 keeps the first
    // three combo entries, mode 2 only the fourth.
    ApplyWindowSection(LanguageFile(programFolder_, language_()), section, dialog, nullptr, ListModeOf(listMode));
}

void BeaconryLinkHost::showMessage(QWidget *parent, int messageNumber) {
    showText(parent, qtcommon::QtText(MessageText(messageNumber, language_())));
}

// Every message box has the program name as its title and the information icon.
void BeaconryLinkHost::showText(QWidget *parent, const QString &text) {
    qtcommon::ShowMessageBox(parent, QStringLiteral("Beaconry"), text, qtcommon::MessageIcon::Information);
}

}  // namespace beaconry
