/*
 * Builds the interface-language dialog: a numbered label, a list filled with the model's names and
 * set to its selection, and the dialog buttons. Every later choice in the list goes straight into
 * the model.
 */
#include "glyphmill/ui/dialogs/language_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "glyphmill/settings/text_catalogue.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/dialog_buttons.h"
#include "qtcommon/qt_text.h"
#include "glyphmill/ui/widget_texts.h"

namespace glyphmill {

namespace numbers = texts::language_dialog;

LanguageDialog::LanguageDialog(LanguageDialogModel &model, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("语言设置"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(qtcommon::Numbered(new QLabel(QStringLiteral("界面语言："), this), numbers::kLabel));
    auto *list = qtcommon::Numbered(new QComboBox(this), numbers::kList);
    layout->addWidget(list);
    AddDialogButtons(this, layout);
    ApplyWidgetTexts(this, numbers::kDialog);

    for (const std::u16string &name : model.names()) list->addItem(qtcommon::QtText(name));
    list->setCurrentIndex(model.selection());
    // Connected only after the list is filled and set, so neither step calls select. The model is
    // held by reference and must outlive the dialog.
    connect(list, &QComboBox::currentIndexChanged, this, [&model](int index) { model.select(index); });
}

}  // namespace glyphmill
