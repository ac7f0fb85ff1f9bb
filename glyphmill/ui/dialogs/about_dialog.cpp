#include "glyphmill/ui/dialogs/about_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "generated/project_version.h"
#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/widget_texts.h"
#include "glyphmill/ui/window_commands.h"

namespace glyphmill {

namespace numbers = texts::about;

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于 Glyphmill"));
    auto *layout = new QVBoxLayout(this);
    auto *title = qtcommon::Numbered(new QLabel(QStringLiteral("Glyphmill %1 版"), this), numbers::kTitle);
    layout->addWidget(title);
    auto *copyright = qtcommon::Numbered(new QLabel(this), numbers::kCopyright);
    copyright->setWordWrap(true);
    layout->addWidget(copyright);
    AddDialogButtons(this, layout, false);
    ApplyWidgetTexts(this, numbers::kDialog);
    // The language file words the title around "%1"; the version is the one --version prints.
    title->setText(title->text().replace(QStringLiteral("%1"), QString::fromUtf8(kdx::kProjectVersion)));
}

// Runs modally on the stack; the dialog's result is ignored.
void ShowAbout(QWidget *window) {
    AboutDialog dialog(window);
    dialog.exec();
}

}  // namespace glyphmill
