/*
 * Builds the push buttons shared by the small dialogs. Each button goes through qtcommon::Numbered
 * with its control number, so the dialog's texts can label it later. OK and Cancel are wired
 * straight to accept and reject.
 */
#include "glyphmill/ui/dialogs/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"

namespace glyphmill {

// setAutoDefault(false) stops the button from becoming the default when it has the focus, so Enter
// never presses it.
QPushButton *PlainButton(QWidget *parent, int number, const char16_t *text) {
    auto *button = qtcommon::Numbered(new QPushButton(QString::fromUtf16(text), parent), number);
    button->setAutoDefault(false);
    return button;
}

// The row is appended below whatever the caller has already added, and the leading stretch pushes
// the buttons to the right; with no Cancel, the cancel field stays null.
DialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *layout, bool withCancel) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    DialogButtons buttons;
    buttons.ok = qtcommon::Numbered(new QPushButton(QStringLiteral("确定"), dialog), texts::kOk);
    buttons.ok->setDefault(true);
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(buttons.ok);
    if (withCancel) {
        buttons.cancel = qtcommon::Numbered(new QPushButton(QStringLiteral("取消"), dialog), texts::kCancel);
        QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        row->addWidget(buttons.cancel);
    }
    layout->addLayout(row);
    return buttons;
}

}  // namespace glyphmill
