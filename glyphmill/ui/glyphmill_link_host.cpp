/*
 * Answers the link settings dialog's host calls from Glyphmill. Texts and message boxes go to the
 * shared UI helpers. The printer choice goes into the current session and then to the settings
 * file, and module binding goes to the session.
 */
#include "glyphmill/ui/glyphmill_link_host.h"

#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/app_settings.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/widget_texts.h"
#include "platform/profile_store.h"

namespace glyphmill {

void GlyphmillLinkHost::applyTexts(QWidget *dialog, int dialogNumber) { ApplyWidgetTexts(dialog, dialogNumber); }

void GlyphmillLinkHost::showMessage(QWidget *parent, int messageNumber) { ShowMessage(parent, messageNumber); }

void GlyphmillLinkHost::showFailure(QWidget *parent, int messageNumber, const QString &cause) {
    ShowFailure(parent, messageNumber, cause);
}

void GlyphmillLinkHost::showText(QWidget *parent, const QString &text) {
    UserPrompts::current().showText(parent, text);
}

bool GlyphmillLinkHost::storePrinterChoice(const std::string &language, printer_link::Memory memory) {
    GlyphmillSession &session = GlyphmillSession::current();
    // The session takes the choice before the write, so it holds even when the write fails. The
    // return value tells only whether the file was written.
    session.print.cmdType = language;
    session.print.memory = memory;
    platform::ProfileStore store(session.configFile);
    return WritePrintSetting(store, session.print);
}

bool GlyphmillLinkHost::bindModule(const std::string &language) {
    return GlyphmillSession::current().bindModule(language);
}

}  // namespace glyphmill
