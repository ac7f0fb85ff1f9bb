// A line edit whose text follows a model's rule: every change, typed, pasted or set, is handed
// to the model, and what the model keeps replaces it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "glyphmill/dialogs/edit_guard.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace glyphmill {

using EditRule = std::function<GuardedText(const std::u16string &after)>;

// Shows `initial` and routes every later change through `rule`.
void GuardLineEdit(QLineEdit *edit, const std::u16string &initial, EditRule rule);

// An editable numbered list whose typed text follows `rule`; choosing an entry is an edit too.
QComboBox *GuardedList(QWidget *parent, int number, const std::vector<std::string> &entries,
                       const std::u16string &initial, EditRule rule);

// A numbered list holding `entries`.
QComboBox *NumberedList(QWidget *parent, int number, const std::vector<std::string> &entries);

// Refills a list with `entries` and selects `current` (none when the list is empty) without
// telling its handlers: the model already holds the choice.
void RefillList(QComboBox *list, const std::vector<std::string> &entries, int current);

// Shows a model's text in an edit, leaving it alone (and its cursor) when it shows it already.
void ShowModelText(QLineEdit *edit, const std::u16string &text);

// Tells the user (message 109, naming it) that a character may stand in no name, once the edit
// shows the text it kept, so the box is not left half-updated. Nothing for an empty character.
void SayRefusedNameCharacter(QWidget *parent, const std::u16string &character);

// Tells the user (message 200) why the settings file's sets could not be read. Nothing for an
// empty problem.
void SayBadSettings(QWidget *parent, const std::string &problem);

}  // namespace glyphmill
