// Dialog 135: the common options, one edit box for the test-print text.
#pragma once

#include <QDialog>

#include "glyphmill/dialogs/window/common_options_model.h"

namespace glyphmill {

class CommonOptionsDialog : public QDialog {
    Q_OBJECT
public:
    CommonOptionsDialog(CommonOptionsModel &model, QWidget *parent = nullptr);
};

}  // namespace glyphmill
