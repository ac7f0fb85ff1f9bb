// A line edit whose text follows a model's rule: every change, typed, pasted or set, is handed
// to the model, and what the model keeps replaces it.
#pragma once

#include <functional>
#include <string>

#include "glyphmill/dialogs/edit_guard.h"

class QLineEdit;
class QWidget;

namespace glyphmill {

using EditRule = std::function<GuardedText(const std::u16string &after)>;

// Shows `initial` and routes every later change through `rule`.
void GuardLineEdit(QLineEdit *edit, const std::u16string &initial, EditRule rule);

// Tells the user (message 109, naming it) that a character may stand in no name, once the edit
// shows the text it kept, so the box is not left half-updated. Nothing for an empty character.
void SayRefusedNameCharacter(QWidget *parent, const std::u16string &character);

}  // namespace glyphmill
