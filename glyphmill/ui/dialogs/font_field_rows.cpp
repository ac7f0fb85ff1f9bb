/*
 * Builds the four font-field rows over one FontFields model and shows the model again after it
 * changes. Each guard passes the typed text to the matching FontFields edit method and returns
 * that method's GuardedText. ShowFontFields pushes the model's texts and enabled states back into
 * the widgets. The guards capture fields by reference, so it must outlive the widgets.
 */
#include "glyphmill/ui/dialogs/font_field_rows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "glyphmill/dialogs/fonts/font_fields.h"
#include "qtcommon/numbered.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"

namespace glyphmill {
namespace {

QLabel *label(QWidget *parent, int number, const QString &text) { return qtcommon::Numbered(new QLabel(text, parent), number); }

}  // namespace

FontFieldRows AddFontFieldRows(QWidget *parent, QFormLayout *form, FontFields &fields,
                               const FontFieldNumbers &numbers) {
    FontFieldRows rows{};
    // Width and height offer the same cellEntries list; the model's edit methods decide which
    // typed text is kept.
    rows.width = GuardedList(parent, numbers.width, FontFields::cellEntries(), fields.widthText(),
                             [&fields](const std::u16string &after) { return fields.editWidth(after); });
    form->addRow(label(parent, numbers.widthLabel, QStringLiteral("宽度（点）：")), rows.width);
    rows.height = GuardedList(parent, numbers.height, FontFields::cellEntries(), fields.heightText(),
                              [&fields](const std::u16string &after) { return fields.editHeight(after); });
    form->addRow(label(parent, numbers.heightLabel, QStringLiteral("高度（点）：")), rows.height);
    rows.name = qtcommon::Numbered(new QLineEdit(parent), numbers.name);
    // After every name edit, the character the model has recorded as refused goes to
    // SayRefusedNameCharacter over parent. The kept text is returned either way.
    GuardLineEdit(rows.name, fields.name(), [parent, &fields](const std::u16string &after) {
        GuardedText kept = fields.editName(after);
        SayRefusedNameCharacter(parent, fields.refusedNameCharacter());
        return kept;
    });
    form->addRow(label(parent, numbers.nameLabel, QStringLiteral("字型名称：")), rows.name);
    // A local copy of the pointer, because rows is returned by value; capturing rows itself in the
    // number guard would leave it pointing at a dead local.
    QLineEdit *name = rows.name;
    rows.number = GuardedList(parent, numbers.number, FontFields::numberEntries(), fields.numberText(),
                              [name, &fields](const std::u16string &after) {
                                  GuardedText kept = fields.editNumber(after);
                                  ShowModelText(name, fields.name());  // KDXA names its font after the number
                                  return kept;
                              });
    form->addRow(label(parent, numbers.numberLabel, QStringLiteral("字体ID号：")), rows.number);
    return rows;
}

// The cell rows take their enabled state from the caller. The name and number rows take theirs
// from the model, each after its text has been set.
void ShowFontFields(const FontFieldRows &rows, const FontFields &fields, bool cellEnabled) {
    ShowModelText(rows.width->lineEdit(), fields.widthText());
    ShowModelText(rows.height->lineEdit(), fields.heightText());
    rows.width->setEnabled(cellEnabled);
    rows.height->setEnabled(cellEnabled);
    ShowModelText(rows.name, fields.name());
    rows.name->setEnabled(fields.nameEnabled());
    ShowModelText(rows.number->lineEdit(), fields.numberText());
    rows.number->setEnabled(fields.numberEnabled());
}

}  // namespace glyphmill
