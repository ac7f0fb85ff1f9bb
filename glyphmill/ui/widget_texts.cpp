/*
 * Numbers a dialog and then fills its widgets' texts from the given language file, or from the
 * current session's file in the shorter overload, returning whether that succeeded.
 */
#include "glyphmill/ui/widget_texts.h"

#include "glyphmill/session/glyphmill_session.h"
#include "qtcommon/numbered.h"
#include "qtcommon/widget_texts.h"

namespace glyphmill {

bool ApplyWidgetTexts(const std::filesystem::path &languageFile, QWidget *dialog, int number) {
    qtcommon::NumberedDialog(dialog, number);
    qtcommon::WidgetTextTarget target(dialog);
    return ApplyDialogTexts(languageFile, target, number);
}

bool ApplyWidgetTexts(QWidget *dialog, int number) {
    return ApplyWidgetTexts(GlyphmillSession::current().languageFile, dialog, number);
}

}  // namespace glyphmill
