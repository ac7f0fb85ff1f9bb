// Dialog 143: the name a font or data file is stored under in the printer.
#pragma once

#include <QDialog>

#include "glyphmill/dialogs/downloads/name_dialog_model.h"

namespace glyphmill {

class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog(NameDialogModel &model, QWidget *parent = nullptr);
};

}  // namespace glyphmill
