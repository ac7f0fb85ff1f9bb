/*
 * Wraps QMessageBox into the two modal dialogs the programs use, each shown with exec and closed
 * before the function returns.
 */
#include "qtcommon/message_box.h"

#include <QMessageBox>

namespace qtcommon {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    // MessageIcon::None, and any value outside the enum, give a box without an icon.
    return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessageBox(QWidget *parent, const QString &title, const QString &text, MessageIcon icon,
                    const QString &detail) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    box.setInformativeText(detail);
    box.exec();
}

bool AskYesNoBox(QWidget *parent, const QString &title, const QString &text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Any result other than No, not just Yes, counts as agreement.
    return box.exec() != QMessageBox::No;
}

}  // namespace qtcommon
