// The plain prompts of Glyphmill: numbered message boxes, yes/no questions and the open-file and
// save-file dialogs. Windows reach them through UserPrompts::current(), which shows real boxes; a test
// installs its own prompts to answer them and to see what was asked.
#pragma once

#include <QString>
#include <functional>

#include "qtcommon/message_box.h"

class QWidget;

namespace glyphmill {

using qtcommon::MessageIcon;

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Shows message `number` (text from the language file) with an OK button; a failure's
    // detail (its cause, empty when there is none) goes below the text.
    virtual void showMessage(QWidget *parent, int number, const QString &text, MessageIcon icon,
                             const QString &detail) = 0;

    // Asks message `number` with Yes and No buttons; true unless the answer is No.
    virtual bool askYesNo(QWidget *parent, int number, const QString &text) = 0;

    // The open-file dialog with a Qt name filter; an empty text when cancelled.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter) = 0;

    // The save-file dialog with a Qt name filter and a proposed file name, asking before it
    // replaces a file. Every file the user picks is handed to `accept` before the dialog closes;
    // false keeps it open for another choice. An empty text when cancelled.
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName,
                             const std::function<bool(const QString &file)> &accept) = 0;

    // A fixed text that is not a numbered message.
    virtual void showText(QWidget *parent, const QString &text) = 0;

    static UserPrompts &current();
    // Installs other prompts (null restores the real ones); returns the ones before.
    static UserPrompts *install(UserPrompts *prompts);
};

// Message `number` of the session's language file.
void ShowMessage(QWidget *parent, int number, MessageIcon icon = MessageIcon::None);
// Message `number` for a failure, with its cause as the detail.
void ShowFailure(QWidget *parent, int number, const QString &cause);
bool AskYesNo(QWidget *parent, int number);
// Question `number` with what led to it below the text.
bool AskYesNo(QWidget *parent, int number, const QString &detail);

}  // namespace glyphmill
