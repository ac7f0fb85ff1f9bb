// Dialog 350: the kind of font file to download.
#pragma once

#include <QDialog>

#include "glyphmill/dialogs/fonts/font_type_model.h"

namespace glyphmill {

class FontTypeDialog : public QDialog {
    Q_OBJECT
public:
    FontTypeDialog(FontTypeModel &model, QWidget *parent = nullptr);
};

}  // namespace glyphmill
