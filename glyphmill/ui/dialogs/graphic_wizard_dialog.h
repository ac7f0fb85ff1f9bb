// The graphic wizard: the rotation, size and storage pages over one run, with the language
// file's page titles and button texts. It closes by Finish only once the run's Finish has
// ended, and by Cancel on any page.
#pragma once

#include <QWizard>
#include <optional>
#include <string>
#include <vector>

#include "glyphmill/dialogs/graphics/graphic_wizard.h"

namespace glyphmill {

class GraphicRotationPage;
class GraphicSizePage;
class GraphicStoragePage;

class GraphicWizardDialog : public QWizard {
public:
    // buttonTexts: Back, Next, Finish and Cancel; nothing keeps Qt's own.
    GraphicWizardDialog(GraphicWizard &wizard, const std::vector<std::u16string> &pageTitles,
                        const std::optional<std::vector<std::u16string>> &buttonTexts, QWidget *parent = nullptr);

    GraphicRotationPage *rotationPage() const { return rotation_; }
    GraphicSizePage *sizePage() const { return size_; }
    GraphicStoragePage *storagePage() const { return storage_; }

private:
    GraphicRotationPage *rotation_;
    GraphicSizePage *size_;
    GraphicStoragePage *storage_;
};

}  // namespace glyphmill
