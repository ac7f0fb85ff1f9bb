#include "glyphmill/ui/user_prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "glyphmill/app/glyphmill_session.h"
#include "glyphmill/ui/qt_text.h"

namespace glyphmill {
namespace {

// A save dialog whose chosen file passes a check before the dialog closes. Qt's own dialog is
// used, since a native one closes without asking the check.
class CheckedSaveDialog : public QFileDialog {
public:
    CheckedSaveDialog(QWidget *parent, const QString &title, const QString &filter,
                      const std::function<bool(const QString &)> &check)
        : QFileDialog(parent, title, QString(), filter), check_(check) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty()) return;
        // A folder is opened, not checked.
        if (!QFileInfo(files.front()).isDir() && !check_(files.front())) return;
        QFileDialog::accept();
    }

private:
    const std::function<bool(const QString &)> &check_;
};

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

class DesktopPrompts : public UserPrompts {
public:
    void showMessage(QWidget *parent, int number, const QString &text, MessageIcon icon,
                     const QString &detail) override {
        // Before a language file is chosen a message has no text; its number still tells what
        // went wrong.
        const QString title = text.isEmpty() ? QStringLiteral("Glyphmill (%1)").arg(number) : QStringLiteral("Glyphmill");
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
        box.setInformativeText(detail);
        box.exec();
    }

    bool askYesNo(QWidget *parent, int, const QString &text) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Glyphmill"), text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        return box.exec() != QMessageBox::No;
    }

    QString openFile(QWidget *parent, const QString &title, const QString &filter) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }

    QString saveFile(QWidget *parent, const QString &title, const QString &filter, const QString &proposedName,
                     const std::function<bool(const QString &)> &accept) override {
        CheckedSaveDialog dialog(parent, title, filter, accept);
        dialog.selectFile(proposedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }

    void showText(QWidget *parent, const QString &text) override {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Glyphmill"), text, QMessageBox::Ok, parent);
        box.exec();
    }
};

DesktopPrompts desktopPrompts;
UserPrompts *installed = nullptr;

}  // namespace

UserPrompts &UserPrompts::current() { return installed ? *installed : desktopPrompts; }

UserPrompts *UserPrompts::install(UserPrompts *prompts) {
    UserPrompts *before = installed;
    installed = prompts;
    return before;
}

void ShowMessage(QWidget *parent, int number, MessageIcon icon) {
    UserPrompts::current().showMessage(parent, number, qtText(GlyphmillSession::current().message(number)), icon, {});
}

void ShowFailure(QWidget *parent, int number, const QString &cause) {
    UserPrompts::current().showMessage(parent, number, qtText(GlyphmillSession::current().message(number)),
                                       MessageIcon::None, cause);
}

bool AskYesNo(QWidget *parent, int number) {
    return UserPrompts::current().askYesNo(parent, number, qtText(GlyphmillSession::current().message(number)));
}

}  // namespace glyphmill
