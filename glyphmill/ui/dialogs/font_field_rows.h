// The width, height, name and number rows that the generation dialog's save page and the
// font-file property dialog both show over FontFields, with the same rules and labels.
#pragma once

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace glyphmill {

class FontFields;

// The control numbers of the four rows and their labels in one dialog.
struct FontFieldNumbers {
    int width;
    int widthLabel;
    int height;
    int heightLabel;
    int name;
    int nameLabel;
    int number;
    int numberLabel;
};

struct FontFieldRows {
    QComboBox *width;
    QComboBox *height;
    QLineEdit *name;
    QComboBox *number;
};

// Adds the four rows to form, in that order; every edit goes through fields.
FontFieldRows AddFontFieldRows(QWidget *parent, QFormLayout *form, FontFields &fields, const FontFieldNumbers &numbers);

// Shows the fields' texts and enabling again; the cell is typed only where cellEnabled says.
void ShowFontFields(const FontFieldRows &rows, const FontFields &fields, bool cellEnabled);

}  // namespace glyphmill
