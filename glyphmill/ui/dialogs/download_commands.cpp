// Commands 32812 and 32813: the file downloads over the current settings of the session.
#include "glyphmill/app/glyphmill_session.h"
#include "glyphmill/ui/dialogs/download_prompts_qt.h"
#include "glyphmill/ui/window_commands.h"
#include "link/link_settings.h"

namespace glyphmill {
namespace {

DownloadContext currentContext() {
    const GlyphmillSession &session = GlyphmillSession::current();
    DownloadContext context;
    context.port = printer_link::LinkSettings::current().port();
    context.module = session.module();
    context.language = session.print.cmdType;
    context.memoryType = session.print.memType;
    context.languageFile = session.languageFile;
    context.job = &printing::DownloadJob::pending();
    context.status = &printing::LinkStatus::current();
    return context;
}

}  // namespace

void RunTrueTypeDownload(QWidget *window) {
    WindowDownloadPrompts prompts(window);
    RunTrueTypeWorkflow(currentContext(), prompts);
}

void RunDataFileDownload(QWidget *window) {
    WindowDownloadPrompts prompts(window);
    RunDataFileWorkflow(currentContext(), prompts);
}

}  // namespace glyphmill
