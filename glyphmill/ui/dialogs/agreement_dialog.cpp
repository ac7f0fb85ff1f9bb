/*
 * Builds the agreement box from one numbered, word-wrapped label and the dialog buttons, with the
 * texts replaced by number from the language file. AskDownloadAgreement runs it modally and
 * reports acceptance.
 */
#include "glyphmill/ui/dialogs/agreement_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::agreement_dialog;

AgreementDialog::AgreementDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("下载许可"));
    auto *layout = new QVBoxLayout(this);
    auto *text = qtcommon::Numbered(new QLabel(QStringLiteral("下载前请确认您已获得该字体文件的授权。"), this), numbers::kText);
    text->setWordWrap(true);
    layout->addWidget(text);
    AddDialogButtons(this, layout);
    ApplyWidgetTexts(this, numbers::kDialog);
}

bool AskDownloadAgreement(QWidget *parent) {
    AgreementDialog dialog(parent);
    // Cancel, Esc and closing the window all reject, so each counts as refusal.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace glyphmill
