#include "common_options_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "control_number.h"
#include "dialog_buttons.h"
#include "guarded_line_edit.h"
#include "text_catalogue.h"
#include "widget_texts.h"

namespace glyphmill {

namespace numbers = texts::common_options;

CommonOptionsDialog::CommonOptionsDialog(CommonOptionsModel &model, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("常规设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(numbered(new QLabel(QStringLiteral("测试打印文本："), this), numbers::kLabel));
    auto *edit = numbered(new QLineEdit(this), numbers::kTestText);
    layout->addWidget(edit);
    AddDialogButtons(this, layout);
    ApplyWidgetTexts(this, numbers::kDialog);

    GuardLineEdit(edit, model.text(), [&model](const std::u16string &after) { return model.edit(after); });
}

}  // namespace glyphmill
