#include "about_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "control_number.h"
#include "dialog_buttons.h"
#include "text_catalogue.h"
#include "widget_texts.h"
#include "window_commands.h"

namespace glyphmill {

namespace numbers = texts::about;

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于 Glyphmill"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(numbered(new QLabel(QStringLiteral("Glyphmill 1.0 版"), this), numbers::kTitle));
    auto *copyright = numbered(new QLabel(this), numbers::kCopyright);
    copyright->setWordWrap(true);
    layout->addWidget(copyright);
    AddDialogButtons(this, layout, false);
    ApplyWidgetTexts(this, numbers::kDialog);
}

void ShowAbout(QWidget *window) {
    AboutDialog dialog(window);
    dialog.exec();
}

}  // namespace glyphmill
