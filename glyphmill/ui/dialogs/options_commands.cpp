// Command 161 (common options) and command 32779 (interface language).
#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/common_options_dialog.h"
#include "glyphmill/ui/dialogs/language_dialog.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/window_commands.h"
#include "platform/profile_store.h"

namespace glyphmill {

// Returns true only when the dialog was accepted. Only then does the model write its choices into
// session.print, so a cancel leaves the session as it was.
bool RunCommonOptions(QWidget *window) {
    GlyphmillSession &session = GlyphmillSession::current();
    CommonOptionsModel model(session.print, session.language);
    CommonOptionsDialog dialog(model, window);
    if (dialog.exec() != QDialog::Accepted) return false;
    model.accept(session.print);
    return true;
}

bool RunLanguageDialog(QWidget *window) {
    GlyphmillSession &session = GlyphmillSession::current();
    // The model starts from the session's current language.
    LanguageDialogModel model(session.language);
    LanguageDialog dialog(model, window);
    if (dialog.exec() != QDialog::Accepted) return false;
    platform::ProfileStore store(session.configFile);
    // The failure is told in the language the user still reads.
    if (!model.store(store)) ShowMessage(window, messages::kSettingsNotWritten);
    // Runs even when storing failed, so the new language takes effect for this run even if it
    // could not be written.
    model.makeCurrent(session);
    return true;
}

}  // namespace glyphmill
