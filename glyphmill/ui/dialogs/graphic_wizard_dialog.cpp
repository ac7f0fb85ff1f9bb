/*
 * Assembles the graphic wizard from three pages over one GraphicWizard, in the order rotation,
 * size, storage. Titles go to the pages by position, and pages without one are left untitled. The
 * four button texts are set only when at least four are supplied.
 */
#include "glyphmill/ui/dialogs/graphic_wizard_dialog.h"

#include "glyphmill/settings/text_catalogue.h"
#include "glyphmill/ui/dialogs/graphic_rotation_page.h"
#include "glyphmill/ui/dialogs/graphic_size_page.h"
#include "glyphmill/ui/dialogs/graphic_storage_page.h"
#include "qtcommon/numbered.h"
#include "qtcommon/qt_text.h"

namespace glyphmill {

GraphicWizardDialog::GraphicWizardDialog(GraphicWizard &wizard, const std::vector<std::u16string> &pageTitles,
                                         const std::optional<std::vector<std::u16string>> &buttonTexts, QWidget *parent)
    : QWizard(parent),
      rotation_(new GraphicRotationPage(wizard, this)),
      size_(new GraphicSizePage(wizard, this)),
      storage_(new GraphicStoragePage(wizard, this)) {
    // The sheet has no section of its own; it is known by its first page's number.
    qtcommon::NumberedDialog(this, texts::graphic_rotation::kDialog);
    setWindowTitle(QString());
    setWizardStyle(QWizard::ClassicStyle);
    // The first page offers Next alone.
    setOption(QWizard::NoBackButtonOnStartPage);
    QWizardPage *pages[] = {rotation_, size_, storage_};
    // Example: two titles name the rotation and size pages and leave the storage page untitled.
    // Titles past the third are ignored.
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        if (i < pageTitles.size()) pages[i]->setTitle(qtcommon::QtText(pageTitles[i]));
        addPage(pages[i]);
    }
    // Fewer than four texts leave every button on Qt's defaults, and texts past the fourth are
    // ignored.
    if (buttonTexts && buttonTexts->size() >= 4) {
        // Indexed in the same order as buttonTexts.
        const WizardButton buttons[] = {BackButton, NextButton, FinishButton, CancelButton};
        for (std::size_t i = 0; i < std::size(buttons); ++i)
            setButtonText(buttons[i], qtcommon::QtText((*buttonTexts)[i]));
    }
    resize(560, 460);
}

}  // namespace glyphmill
