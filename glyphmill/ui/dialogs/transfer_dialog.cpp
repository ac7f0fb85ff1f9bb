/*
 * Puts the printer download's progress and outcome on screen for printer::LinkUi. TransferProgress
 * creates a TransferDialog on the first progress report and shows it without blocking. It closes
 * the dialog when progress reaches 100, before the agreement question, before an outcome message,
 * or when it is destroyed. The dialog refuses reject and close events until finish marks it
 * finished.
 */
#include "glyphmill/ui/dialogs/transfer_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/agreement_dialog.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::transfer_dialog;

TransferDialog::TransferDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("下载"));
    // No close box; together with reject and closeEvent below, this leaves the user no way to
    // dismiss the bar.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("正在下载，请稍候..."), this), numbers::kLabel));
    bar_ = qtcommon::Numbered(new QProgressBar(this), numbers::kProgress);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMinimumWidth(300);
    layout->addWidget(bar_);
    ApplyWidgetTexts(this, numbers::kDialog);
}

void TransferDialog::setPosition(int percent) { bar_->setValue(percent); }

int TransferDialog::position() const { return bar_->value(); }

void TransferDialog::finish() {
    finished_ = true;
    close();
}

void TransferDialog::reject() {
    // Esc lands here and is ignored while the transfer runs.
    if (finished_) QDialog::reject();
}

void TransferDialog::closeEvent(QCloseEvent *event) {
    if (finished_) QDialog::closeEvent(event);
    else event->ignore();
}

TransferProgress::TransferProgress(QWidget *parent) : parent_(parent) {}

TransferProgress::~TransferProgress() { closeDialog(); }

bool TransferProgress::confirmDownload() {
    closeDialog();
    return AskDownloadAgreement(parent_);
}

void TransferProgress::showProgress(int percent) {
    if (!dialog_) {
        dialog_ = std::make_unique<TransferDialog>(parent_);
        dialog_->show();
    }
    dialog_->setPosition(percent);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // After this reset, a further progress report opens a fresh dialog.
    if (percent >= 100) closeDialog();
}

void TransferProgress::showMessage(int number, printer::MessageKind kind, const std::string &detail) {
    // The outcome comes after the transfer; the bar must not stay up behind the box.
    closeDialog();
    if (kind == printer::MessageKind::Information) ShowMessage(parent_, number, MessageIcon::Information);
    else ShowFailure(parent_, number, QString::fromStdString(detail));
}

void TransferProgress::closeDialog() {
    if (!dialog_) return;
    // finish has to come before reset, so the close is accepted rather than ignored.
    dialog_->finish();
    dialog_.reset();
}

}  // namespace glyphmill
