// The programs' message boxes: a text with an OK button and an optional detail line (a
// failure's cause), and a yes/no question. Both programs title them with their own name.
#pragma once

#include <QString>

class QWidget;

namespace qtcommon {

enum class MessageIcon { None, Information, Warning, Question };

void ShowMessageBox(QWidget *parent, const QString &title, const QString &text, MessageIcon icon,
                    const QString &detail = {});

// True unless the answer is No.
bool AskYesNoBox(QWidget *parent, const QString &title, const QString &text);

}  // namespace qtcommon
