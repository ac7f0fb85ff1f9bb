/*
 * Builds the modal choice between sending a bitmap font file unchanged and rewrapping it, opening
 * on the caller's mode. Both radio buttons have the dialog as their parent, so Qt makes them
 * exclusive. Only the OK click writes the choice back, so Cancel or the close box leaves the
 * caller's mode untouched.
 */
#include "glyphmill/ui/dialogs/download_mode_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::download_mode;

DownloadModeDialog::DownloadModeDialog(DownloadMode &mode, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("下载模式"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("选择下载模式"), this), numbers::kLabel));
    auto *unchanged = qtcommon::Numbered(new QRadioButton(QStringLiteral("原始文件下载"), this), numbers::kSendUnchanged);
    auto *rewrap = qtcommon::Numbered(new QRadioButton(QStringLiteral("编辑文件下载"), this), numbers::kRewrap);
    layout->addWidget(unchanged);
    layout->addWidget(rewrap);
    const DialogButtons buttons = AddDialogButtons(this, layout);
    // Runs after every numbered control exists, so the texts for this dialog can reach each of
    // them.
    ApplyWidgetTexts(this, numbers::kDialog);

    (mode == DownloadMode::Rewrap ? rewrap : unchanged)->setChecked(true);
    // mode is captured by reference, so the caller's variable must outlive the dialog. This slot
    // is connected after accept and so runs after it on the same click, but still before exec
    // returns.
    connect(buttons.ok, &QPushButton::clicked, this,
            [&mode, rewrap] { mode = rewrap->isChecked() ? DownloadMode::Rewrap : DownloadMode::SendUnchanged; });
}

}  // namespace glyphmill
