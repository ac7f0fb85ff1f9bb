// A line edit whose text follows a model's rule: every change, typed, pasted or set, is handed
// to the model, and what the model keeps replaces it.
#pragma once

#include <functional>
#include <string>

#include "glyphmill/dialogs/edit_guard.h"

class QLineEdit;

namespace glyphmill {

using EditRule = std::function<GuardedText(const std::u16string &after)>;

// Shows `initial` and routes every later change through `rule`.
void GuardLineEdit(QLineEdit *edit, const std::u16string &initial, EditRule rule);

}  // namespace glyphmill
