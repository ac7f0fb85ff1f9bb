// Dialog 132: the interface language, one drop-down list.
#pragma once

#include <QDialog>

#include "glyphmill/dialogs/window/language_dialog_model.h"

namespace glyphmill {

class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    LanguageDialog(LanguageDialogModel &model, QWidget *parent = nullptr);
};

}  // namespace glyphmill
