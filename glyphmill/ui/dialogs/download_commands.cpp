// Commands 32812 and 32813, the font-file and data-file downloads, 32814, the graphic download, and 32776, the
// bitmap-font generation, over the current settings of the session.
#include <QWidget>

#include <algorithm>
#include <utility>

#include "fonts/freetype_rasteriser.h"
#include "fonts/installed_fonts.h"
#include "glyphmill/session/glyphmill_session.h"
#include "glyphmill/settings/app_settings.h"
#include "glyphmill/settings/language_file.h"
#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/download_prompts_qt.h"
#include "glyphmill/ui/dialogs/font_generation_dialog.h"
#include "glyphmill/ui/dialogs/graphic_prompts_qt.h"
#include "glyphmill/ui/dialogs/guarded_line_edit.h"
#include "glyphmill/ui/user_prompts.h"
#include "glyphmill/ui/window_commands.h"
#include "link/link_settings.h"
#include "printer/module_front.h"
#include "fonts/bitmap_font_capabilities.h"

namespace glyphmill {
namespace {

// Collects, for one workflow run, the session's printer, module, command language, memory and
// files. The job and the status are taken by address from the session, so the workflow works on
// the session's own objects.
DownloadContext currentContext() {
    GlyphmillSession &session = GlyphmillSession::current();
    DownloadContext context;
    context.printer = session.link().printer();
    context.module = session.module();
    context.language = session.print.cmdType;
    context.memory = session.print.memory;
    context.languageFile = session.languageFile;
    context.settingFile = SettingFile(session.programFolder);
    context.job = &session.downloadJob;
    context.status = &session.linkStatus();
    return context;
}

}  // namespace

// Each command builds its prompts over the given window, so every dialog and message box of the
// workflow opens over it, and hands the workflow a fresh context.
void RunFontDownload(QWidget *window) {
    WindowDownloadPrompts prompts(window);
    RunFontDownloadWorkflow(currentContext(), prompts);
}

void RunDataFileDownload(QWidget *window) {
    WindowDownloadPrompts prompts(window);
    RunDataFileWorkflow(currentContext(), prompts);
}

void RunGraphicDownload(QWidget *window) {
    WindowGraphicPrompts prompts(window);
    // The graphic workflow also gets the program folder, alongside the same context the other
    // downloads use.
    RunGraphicWorkflow({currentContext(), GlyphmillSession::current().programFolder}, prompts);
}

// Both the module's bitmap-font capabilities and the two "Tab" captions are needed. If either is
// missing, one failure box names the first gap (capabilities before captions) and no dialog opens.
// A session without a module counts as having no capabilities.
void RunBitmapFontGeneration(QWidget *window) {
    DownloadContext context = currentContext();
    const std::optional<fonts::BitmapFontCapabilities> prop =
        context.module ? printer::ModuleFront(*context.module).fontCapabilities() : std::nullopt;
    const auto captions = SectionTexts(context.languageFile, "Tab", 2);
    if (!prop || !captions) {
        ShowFailure(window, messages::kMissingTexts,
                    QString::fromStdString(!prop ? "the command language module does not describe its bitmap fonts"
                                                 : "the language file has no tab captions"));
        return;
    }
    FontGenerationModel model(*prop, context.language, context.settingFile, fonts::InstalledFamilies(),
                              GlyphmillSession::current().language == platform::UiLanguage::English,
                              fonts::kFontDotsPerInch);
    // The preferred face is chosen before the charset check, so the check reflects that face and
    // any problem is reported before the dialog appears.
    model.fontPage().selectPreferredFace(fonts::DefaultFamily());
    SayBadSettings(window, model.fontPage().charsetProblem());
    // The context is moved into the dialog, which holds it for every action the dialog runs. exec
    // blocks until the dialog is closed.
    FontGenerationDialog dialog(model, std::move(context), fonts::OpenInstalledFont, *captions, window);
    dialog.exec();
}

}  // namespace glyphmill
