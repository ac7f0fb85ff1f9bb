#include "link/dialogs/qt/list_binding.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace printer_link {

void showList(QComboBox *combo, const ListControl &list) {
    const QSignalBlocker blocker(combo);
    if (listEntries(combo) != list.entries) {
        combo->clear();
        for (const std::string &entry : list.entries) combo->addItem(qtcommon::qtText(entry));
    }
    combo->setCurrentIndex(list.selected);
    if (combo->isEditable() && combo->currentText() != qtcommon::qtText(list.text)) combo->setEditText(qtcommon::qtText(list.text));
    combo->setEnabled(list.enabled);
}

std::vector<std::string> listEntries(const QComboBox *combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) entries.push_back(qtcommon::utf8Text(combo->itemText(i)));
    return entries;
}

QComboBox *editableList(QWidget *parent, int maxLength) {
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    if (maxLength > 0) combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

}  // namespace printer_link
