/*
 * Shows CommonOptionsModel's test print text in one line edit under a numbered label, with the
 * texts replaced by number from the language file. GuardLineEdit starts the edit from model.text()
 * and hands each changed text to model.edit.
 */
#include "glyphmill/ui/dialogs/common_options_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::common_options;

CommonOptionsDialog::CommonOptionsDialog(CommonOptionsModel &model, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("常规设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("测试打印文本："), this), numbers::kLabel));
    auto *edit = qtcommon::Numbered(new QLineEdit(this), numbers::kTestText);
    layout->addWidget(edit);
    AddDialogButtons(this, layout);
    ApplyWidgetTexts(this, numbers::kDialog);

    // The lambda captures model by reference, so the model must outlive the dialog and its line
    // edit.
    GuardLineEdit(edit, model.text(), [&model](const std::u16string &after) { return model.edit(after); });
}

}  // namespace glyphmill
