// The font page (dialog 107) of the generation dialog: face, style and size with their sample,
// strikeout and underline, and the group and set lists. The rules are FontPageModel's.
#pragma once

#include <QWidget>

#include "glyphmill/dialogs/fonts/font_generation_model.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace glyphmill {

class FontPage : public QWidget {
    Q_OBJECT
public:
    // openFont draws the sample, with the rasteriser the actions use.
    FontPage(FontPageModel &model, RasteriserFactory openFont, QWidget *parent = nullptr);

    // Applies the typed-text rules of the face and size lists (the entry typed exactly, else
    // the first), as every action does before it reads the page.
    void takeTypedTexts();

    QComboBox *charsetList() const { return charset_; }

signals:
    // The group or the set changed.
    void charsetChosen();

private:
    void fillCharsets();
    void showSample();

    FontPageModel &model_;
    RasteriserFactory openFont_;
    QComboBox *face_;
    QComboBox *style_;
    QComboBox *size_;
    QCheckBox *strikeout_;
    QCheckBox *underline_;
    QComboBox *group_;
    QComboBox *charset_;
    QLabel *sample_;
};

}  // namespace glyphmill
