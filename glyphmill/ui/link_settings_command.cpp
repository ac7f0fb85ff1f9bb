// Command 32799 (menu) and tool-bar button 160: the link settings dialog on a copy of the
// current link state. Only the menu command makes the new port last beyond this run.
#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/glyphmill_link_host.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/window_commands.h"
#include "link/dialogs/qt/link_settings_dialog.h"
#include "link/link_settings.h"
#include "platform/profile_store.h"
#include "printer/link_dialog_languages.h"

namespace glyphmill {

bool RunLinkSettings(QWidget *window, bool fromMenu) {
    printer_link::LinkSettings &link = GlyphmillSession::current().link();
    GlyphmillSession &session = GlyphmillSession::current();

    printer_link::LinkDialogInputs inputs;
    inputs.languages = printer::LinkDialogLanguages();
    inputs.port = link.port();
    inputs.language = session.print.cmdType;
    inputs.memory = session.print.memory;
    inputs.comType = link.comType();
    inputs.startedWithParameters = link.startedWithParameters();
    inputs.netIPVersion = link.netIPVersion();

    GlyphmillLinkHost host;
    const printer_link::LinkDialogResult result = printer_link::RunLinkSettingsDialog(window, inputs, host);
    if (!result.accepted) return false;

    link.setPort(result.port);
    link.setNetIPVersion(result.netIPVersion);
    if (fromMenu) {
        platform::ProfileStore store(session.configFile);
        if (!link.writeTo(store, result.port)) ShowMessage(window, messages::kSettingsNotWritten);
    }
    return true;
}

}  // namespace glyphmill
