// The save page (dialog 137) of the generation dialog: encoding, code interval, pitch, cell,
// name, number and the subset text file. Every field's rule and enabling is SavePageModel's.
#pragma once

#include <QWidget>

#include "glyphmill/dialogs/fonts/save_page_model.h"
#include "glyphmill/ui/dialogs/font_field_rows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace glyphmill {

class SavePage : public QWidget {
    Q_OBJECT
public:
    explicit SavePage(SavePageModel &model, QWidget *parent = nullptr);

    // Shows the model's values and enabling again, after an action corrected them or the
    // chosen set changed.
    void showModel();

    QLineEdit *nameEdit() const { return rows_.name; }
    QComboBox *numberList() const { return rows_.number; }

signals:
    void encodingChosen();
    void pitchChosen();

private:
    void chooseSubsetFile();

    SavePageModel &model_;
    QRadioButton *mbcs_;
    QRadioButton *unicode_;
    QLineEdit *start_;
    QLineEdit *end_;
    QCheckBox *fixedPitch_;
    FontFieldRows rows_;
    QCheckBox *subset_;
    QPushButton *chooseSubset_;
    QLabel *subsetFile_;
    QLabel *subsetUnavailable_;
};

}  // namespace glyphmill
