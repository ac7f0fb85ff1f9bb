// Draws a list control of the dialog rules into a combo box and reads combo boxes back.
#pragma once

#include <QComboBox>
#include <QString>
#include <string>
#include <vector>

#include "link/dialogs/list_control.h"
#include "qtcommon/qt_text.h"

namespace printer_link {

// Entries, selection, edit text (editable boxes) and the enabled state of list, without
// emitting any of the box's signals.
void ShowList(QComboBox *combo, const ListControl &list);

// The entries of combo, in order.
std::vector<std::string> ListEntries(const QComboBox *combo);

// An editable box that keeps what is typed out of its entries and takes at most maxLength
// characters (0: no bound).
QComboBox *EditableList(QWidget *parent, int maxLength = 0);

}  // namespace printer_link
