/*
 * Builds a dialog with one list of font types from a FontTypeModel. OK is enabled only while the
 * model accepts the selection. The list is filled and its index set before the connect, so
 * building it does not call the model; afterwards each change goes to the model and rechecks OK.
 */
#include "glyphmill/ui/dialogs/font_type_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::font_type_dialog;

FontTypeDialog::FontTypeDialog(FontTypeModel &model, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("字体类型"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("选择字体类型："), this), numbers::kLabel));
    auto *list = qtcommon::Numbered(new QComboBox(this), numbers::kList);
    layout->addWidget(list);
    const DialogButtons buttons = AddDialogButtons(this, layout);
    ApplyWidgetTexts(this, numbers::kDialog);

    for (const FontTypeEntry &entry : model.entries()) list->addItem(QString::fromStdString(entry.text));
    list->setCurrentIndex(model.selection());
    buttons.ok->setEnabled(model.canAccept());
    // The model is captured by reference and must outlive the dialog; the OK button is captured as
    // a pointer.
    connect(list, &QComboBox::currentIndexChanged, this, [&model, ok = buttons.ok](int index) {
        model.select(index);
        ok->setEnabled(model.canAccept());
    });
}

}  // namespace glyphmill
