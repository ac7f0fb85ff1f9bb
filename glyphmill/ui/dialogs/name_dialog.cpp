/*
 * Builds the naming dialog over a NameDialogModel: a caption taken from the model, a line edit and
 * the dialog buttons. The edit starts with the model's name and hands every change to model.edit,
 * and the edit shows whatever text the model kept. A character the model refused is then reported
 * over the dialog.
 */
#include "glyphmill/ui/dialogs/name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::name_dialog;

NameDialog::NameDialog(NameDialogModel &model, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("属性设置"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = qtcommon::Numbered(new QLabel(this), numbers::kCaption);
    layout->addWidget(caption);
    auto *edit = qtcommon::Numbered(new QLineEdit(this), numbers::kName);
    layout->addWidget(edit);
    AddDialogButtons(this, layout);
    ApplyWidgetTexts(this, numbers::kDialog);

    // The caption says what is being named, so it follows the workflow, not the section.
    caption->setText(qtcommon::QtText(model.caption()));
    // The refusal is read after model.edit, so it belongs to this change. An empty
    // refusedCharacter shows nothing.
    GuardLineEdit(edit, model.name(), [this, &model](const std::u16string &after) {
        GuardedText kept = model.edit(after);
        SayRefusedNameCharacter(this, model.refusedCharacter());
        return kept;
    });
}

}  // namespace glyphmill
