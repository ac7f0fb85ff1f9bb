/*
 * Copies list controls of the dialog rules into combo boxes and reads their entries back, so a
 * page can redraw from its model after each user action without the redraw firing the box's own
 * signals.
 */
#include "link/dialogs/qt/list_binding.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace printer_link {

void ShowList(QComboBox *combo, const ListControl &list) {
    const QSignalBlocker blocker(combo);
    // The box is cleared and refilled only when its entries differ from the list's, so a redraw
    // with unchanged entries leaves them in place.
    if (ListEntries(combo) != list.entries) {
        combo->clear();
        for (const std::string &entry : list.entries) combo->addItem(qtcommon::QtText(entry));
    }
    combo->setCurrentIndex(list.selected);
    if (combo->isEditable() && combo->currentText() != qtcommon::QtText(list.text)) combo->setEditText(qtcommon::QtText(list.text));
    combo->setEnabled(list.enabled);
}

std::vector<std::string> ListEntries(const QComboBox *combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) entries.push_back(qtcommon::Utf8Text(combo->itemText(i)));
    return entries;
}

QComboBox *EditableList(QWidget *parent, int maxLength) {
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // NoInsert keeps typed text out of the entries, so ListEntries still matches the model's list
    // after editing.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    if (maxLength > 0) combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

}  // namespace printer_link
