// Applies a dialog section of Glyphmill's language file to a Qt dialog or page: the window title
// and the texts and lists of its numbered controls.
#pragma once

#include <QWidget>
#include <filesystem>

#include "glyphmill/settings/language_file.h"

namespace glyphmill {

// Marks a widget as dialog `number` and applies its section from the session's language file.
bool ApplyWidgetTexts(QWidget *dialog, int number);
bool ApplyWidgetTexts(const std::filesystem::path &languageFile, QWidget *dialog, int number);

}  // namespace glyphmill
