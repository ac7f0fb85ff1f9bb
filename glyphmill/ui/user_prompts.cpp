/*
 * Supplies the prompts Glyphmill shows the user: a desktop implementation built on message boxes
 * and Qt file dialogs, and a slot through which another UserPrompts can take its place. The free
 * functions look up a message's text by number in the current session and pass it to whichever
 * prompts are current, so a window never opens a box directly.
 */
#include "glyphmill/ui/user_prompts.h"

#include <QFileDialog>
#include <QFileInfo>

#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/phrases.h"
#include "qtcommon/message_box.h"
#include "qtcommon/name_filters.h"
#include "qtcommon/qt_text.h"

namespace glyphmill {
namespace {

// A save dialog whose chosen file passes a check before the dialog closes. Qt's own dialog is
// used, since a native one closes without asking the check.
class CheckedSaveDialog : public QFileDialog {
public:
    CheckedSaveDialog(QWidget *parent, const QString &title, const QString &filter,
                      const std::function<bool(const QString &)> &check)
        : QFileDialog(parent, title, QString(), qtcommon::EitherCaseNameFilters(filter)), check_(check) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // setOptions replaces every option, so the non-native flag and the shared name-filter
        // options are set together.
        setOptions(QFileDialog::DontUseNativeDialog | qtcommon::kNameFilterOptions);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty()) return;
        // A folder is opened, not checked.
        if (!QFileInfo(files.front()).isDir() && !check_(files.front())) return;
        QFileDialog::accept();
    }

private:
    // Only a reference is held, so the function must outlive the dialog; saveFile keeps the dialog
    // local to the call that receives it.
    const std::function<bool(const QString &)> &check_;
};

class DesktopPrompts : public UserPrompts {
public:
    void showMessage(QWidget *parent, int number, const QString &text, MessageIcon icon,
                     const QString &detail) override {
        // Before a language file is chosen a message has no text; its number still tells what
        // went wrong.
        const QString title = text.isEmpty() ? QStringLiteral("Glyphmill (%1)").arg(number) : QStringLiteral("Glyphmill");
        qtcommon::ShowMessageBox(parent, title, text, icon, detail);
    }

    bool askYesNo(QWidget *parent, int, const QString &text) override {
        return qtcommon::AskYesNoBox(parent, QStringLiteral("Glyphmill"), text);
    }

    QString openFile(QWidget *parent, const QString &title, const QString &filter) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), qtcommon::EitherCaseNameFilters(filter), nullptr,
                                            qtcommon::kNameFilterOptions);
    }

    QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName,
                     const std::function<bool(const QString &)> &accept) override {
        CheckedSaveDialog dialog(parent, title, filter, accept);
        dialog.selectFile(proposedName);
        // Cancelling, or accepting with nothing selected, gives an empty text.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }

    void showText(QWidget *parent, const QString &text) override {
        qtcommon::ShowMessageBox(parent, QStringLiteral("Glyphmill"), text, MessageIcon::None);
    }
};

DesktopPrompts desktopPrompts;
UserPrompts *installed = nullptr;

}  // namespace

// The desktop prompts serve whenever nothing is installed.
UserPrompts &UserPrompts::current() { return installed ? *installed : desktopPrompts; }

UserPrompts *UserPrompts::install(UserPrompts *prompts) {
    // The previous prompts are handed back so a caller can reinstall them when it is done.
    UserPrompts *before = installed;
    installed = prompts;
    return before;
}

void ShowMessage(QWidget *parent, int number, MessageIcon icon) {
    UserPrompts::current().showMessage(parent, number, qtcommon::QtText(GlyphmillSession::current().message(number)), icon, {});
}

void ShowFailure(QWidget *parent, int number, const QString &cause) {
    const GlyphmillSession &session = GlyphmillSession::current();
    // The cause goes through the language file's CauseLine to become the detail shown below the
    // message.
    UserPrompts::current().showMessage(parent, number, qtcommon::QtText(session.message(number)), MessageIcon::None,
                                       qtcommon::QtText(CauseLine(session.languageFile, qtcommon::WideText(cause))));
}

bool AskYesNo(QWidget *parent, int number) {
    return UserPrompts::current().askYesNo(parent, number, qtcommon::QtText(GlyphmillSession::current().message(number)));
}

bool AskYesNo(QWidget *parent, int number, const QString &detail) {
    const QString text = qtcommon::QtText(GlyphmillSession::current().message(number));
    // A blank line separates the message from the detail; an empty detail adds nothing.
    return UserPrompts::current().askYesNo(parent, number, detail.isEmpty() ? text : text + "\n\n" + detail);
}

}  // namespace glyphmill
