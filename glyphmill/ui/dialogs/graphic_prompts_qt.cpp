/*
 * Runs the graphic wizard modally over the stored window and returns true only when it closes with
 * Accepted.
 */
#include "glyphmill/ui/dialogs/graphic_prompts_qt.h"

#include "glyphmill/ui/dialogs/graphic_wizard_dialog.h"

namespace glyphmill {

bool WindowGraphicPrompts::runWizard(GraphicWizard &wizard, const std::vector<std::u16string> &pageTitles,
                                     const std::optional<std::vector<std::u16string>> &buttonTexts) {
    GraphicWizardDialog dialog(wizard, pageTitles, buttonTexts, window_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace glyphmill
